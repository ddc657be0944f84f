#pragma once
// Ad format and ad life-cycle step. The member names are the analytics
// vocabulary: toString gives them as sent.
#include <string>

enum class AD_TYPE {
    open = 0,
    resume = 1,
    banner = 2,
    inter = 3,
    reward = 4,
    MRec = 5,
    native = 6,
};

enum class AD_STATE {
    load = 0,
    load_done = 1,
    load_fail = 2,
    show = 3,
    show_fail = 4,
    show_open = 5,
    show_open_fail = 6,
    show_resume = 7,
    show_resume_fail = 8,
};

// A value outside the members gives its number as text, as the enum's own
// text form would.
std::string toString(AD_TYPE type);
std::string toString(AD_STATE state);
