#pragma once
// Every message the program itself gives, beside the evaluator's (evaluator/messages.h), in
// one place: the start's lines on standard error and the window layer's. The Japanese ones
// become English where they become widgets (resources/mirvane_en.ts); the lines on standard
// error are English for every user. The start's failures with an exit status keep their lines
// in its table of statuses (start/mirvane_launcher.cpp), beside the status each ends with.

namespace ProgramMessage {

// --about or --quit, when no copy takes the request.
inline constexpr const char kNotRunning[] = "mirvane: no copy of the calculator is running";
inline constexpr const char kBusy[] = "mirvane: the running calculator cannot take the request now";
// A copy that holds the class but could not make its request channel, before why.
inline constexpr const char kNoChannel[] =
    "mirvane: no request channel, so no other start can reach this copy";
// A second start whose request was taken by a copy on another display, before where.
inline constexpr const char kElsewhere[] = "mirvane: another copy runs on";
// After what is wrong with the command line.
inline constexpr const char kUsageHint[] = "mirvane --help lists the options";

// The Help button, when no viewer shows the help document.
inline constexpr const char kHelpFailed[] =
    "ヘルプを表示できませんでした。\nヘルプ文書が見つからないか、表示するプ"
    "ログラムを起動できません。";
// At start without a font for Japanese, after the program's name.
inline constexpr const char kNoJapaneseFont[] =
    "no Japanese font is installed; the captions show as empty boxes "
    "(install one, such as fonts-noto-cjk)";

} // namespace ProgramMessage
