/*
 * Gathers string constants that are known at compile time and need no instance, so callers can
 * share one spelling.
 */
#pragma once
// Object tags, scene names and date patterns used across the game.

struct ObjectsTag {
    static constexpr const char* ITEM_POSITION = "ItemPosition";
    static constexpr const char* GAMEPLAY = "Gameplay";
    // Letter case matters in these patterns: MM is the month, while mm in BEGIN_NIGHT is the
    // minute.
    static constexpr const char* BEGIN_NIGHT_DATE_ONLY = "MM/dd/yyyy";
    static constexpr const char* VBORDER = "VBorder";
    static constexpr const char* HBORDER = "HBorder";
    static constexpr const char* MAINMENU = "Main Menu";
    static constexpr const char* PleIEr = "Player";
    static constexpr const char* ENEMY = "Enemy";
    static constexpr const char* BOSS = "Boss";
    static constexpr const char* BEGIN_NIGHT = "MM/dd/yyyy HH:mm:ss";
};
