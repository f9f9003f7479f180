#pragma once
// The messages of the window layer, and the start's lines for a request no copy takes and
// after a usage error; the evaluator's are in evaluator/messages.h. The Japanese ones become
// English where they become widgets (resources/mirvane_en.ts); the lines on standard error are
// English for every user. The others stay beside what they tell of: the start's failures with an
// exit status in its table of statuses (start/mirvane_launcher.cpp), its usage text beside its
// options (start/start_options.cpp), a save that failed in settings/profile_session.cpp, a read
// refused in settings/profile_store.cpp, and mirvane-calc's usage and failures in cli/.

namespace ProgramMessage {

// --about or --quit, when no copy takes the request.
inline constexpr const char kNotRunning[] = "mirvane: no copy of the calculator is running";
inline constexpr const char kBusy[] = "mirvane: the running calculator cannot take the request now";
// A copy that holds the class but could not make its request channel, before why.
inline constexpr const char kNoChannel[] =
    "mirvane: no request channel, so no other start can reach this copy";
// A second start whose request was taken by a copy on another display, before where.
inline constexpr const char kElsewhere[] = "mirvane: another copy runs on";
// When the display went away under the program, once the session has ended.
inline constexpr const char kDisplayLost[] =
    "mirvane: the display went away (its X server or Wayland compositor ended): the session "
    "ended as at a logout";
// After what is wrong with the command line.
inline constexpr const char kUsageHint[] = "mirvane --help lists the options";

// The Help button, when the help document cannot be shown at all; %s is its path.
inline constexpr const char kHelpMissing[] = "ヘルプ文書が見つかりません。\n%s";
inline constexpr const char kHelpUnreadable[] = "ヘルプ文書を読み込めません。\n%s";
// At start without a font for Japanese, after the program's name.
inline constexpr const char kNoJapaneseFont[] =
    "no Japanese font is installed; the captions show as empty boxes "
    "(install one, such as fonts-noto-cjk)";

} // namespace ProgramMessage
