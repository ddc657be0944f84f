#pragma once
// The player's progress and settings. Each accessor reads or writes its key
// of the preference store on every call: nothing is cached, so a value set
// anywhere is seen at once everywhere.
#include <cstdint>
#include <string>

#include "engine/core/Delegate.h"

class PlayerData {
public:
    PlayerData() = delete;

    // Gold is stored as a 32-bit float: whole numbers above 16,777,216 come
    // back rounded to the float grid.
    static int64_t Gold();
    static void SetGold(int64_t value);
    // (new value, new value - previous value); raised by SetGold.
    static inline engine::Event<int64_t, int64_t> OnGoldChange;

    static int32_t HighestRoom();
    static void SetHighestRoom(int32_t value);

    static int32_t HintNumber();
    static void SetHintNumber(int32_t value);
    static int32_t MagnetNumber();
    static void SetMagnetNumber(int32_t value);
    static int32_t TimeFreezeNumber();
    static void SetTimeFreezeNumber(int32_t value);

    static int32_t DailyLogin();
    static void SetDailyLogin(int32_t value);
    // Local dates as "MM/dd/yyyy"; the default on a fresh install does not
    // parse under that pattern, which its readers treat as "never claimed".
    static std::string OldDailyClaimDate();
    static void SetOldDailyClaimDate(const std::string& value);
    static std::string OldHintClaimDate();
    static void SetOldHintClaimDate(const std::string& value);

    static int32_t MW_GroupUnlock();
    static void SetMW_GroupUnlock(int32_t value);
    static int32_t MW_Room();
    static void SetMW_Room(int32_t value);
    static int32_t MW_Background();
    static void SetMW_Background(int32_t value);
    static int32_t IsGeneratedMyWorldItemsData();
    static void SetIsGeneratedMyWorldItemsData(int32_t value);

    static int32_t LevelCountForShowRate();
    static void SetLevelCountForShowRate(int32_t value);

    static int32_t IsFirstTimeComplete();
    static void SetIsFirstTimeComplete(int32_t value);
    static int32_t IsFirstTimeCheckTutorialDisplay();
    static void SetIsFirstTimeCheckTutorialDisplay(int32_t value);
    static int32_t IsFirstTimeOpenApp();
    static void SetIsFirstTimeOpenApp(int32_t value);

    static int32_t Music();
    static void SetMusic(int32_t value);
    static int32_t Sound();
    static void SetSound(int32_t value);
    static int32_t Vibration();
    static void SetVibration(int32_t value);

    // Kept for older saves; nothing in the game uses them.
    static int64_t TotalGold();
    static void SetTotalGold(int64_t value);
    static inline engine::Event<int64_t, int64_t> OnTotalGoldChange;
    static int32_t HighestBigRoom();
    static void SetHighestBigRoom(int32_t value);
    static int32_t IsIOSContextScreen();
    static void SetIsIOSContextScreen(int32_t value);
    static int32_t IntersSession();
    static void SetIntersSession(int32_t value);
};
