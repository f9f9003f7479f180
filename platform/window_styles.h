#pragma once
// Style bits of windows and controls as dialog templates state them.

namespace style {
// windows
constexpr unsigned long WS_POPUP = 0x80000000UL;
constexpr unsigned long WS_CHILD = 0x40000000UL;
constexpr unsigned long WS_VISIBLE = 0x10000000UL;
constexpr unsigned long WS_DISABLED = 0x08000000UL;
constexpr unsigned long WS_CAPTION = 0x00C00000UL;
constexpr unsigned long WS_BORDER = 0x00800000UL;
constexpr unsigned long WS_VSCROLL = 0x00200000UL;
constexpr unsigned long WS_HSCROLL = 0x00100000UL;
constexpr unsigned long WS_SYSMENU = 0x00080000UL;
constexpr unsigned long WS_GROUP = 0x00020000UL;
constexpr unsigned long WS_TABSTOP = 0x00010000UL;
// dialogs
constexpr unsigned long DS_MODALFRAME = 0x0080UL;
constexpr unsigned long DS_SETFONT = 0x0040UL;
// buttons (the low four bits are the kind)
constexpr unsigned long BS_PUSHBUTTON = 0x0UL;
constexpr unsigned long BS_DEFPUSHBUTTON = 0x1UL;
constexpr unsigned long BS_AUTOCHECKBOX = 0x3UL;
constexpr unsigned long BS_AUTORADIOBUTTON = 0x9UL;
constexpr unsigned long BS_TYPEMASK = 0xFUL;
// edit fields
constexpr unsigned long ES_LEFT = 0x0UL;
constexpr unsigned long ES_AUTOHSCROLL = 0x0080UL;
constexpr unsigned long ES_NOHIDESEL = 0x0100UL;
constexpr unsigned long ES_READONLY = 0x0800UL;
// combo boxes
constexpr unsigned long CBS_DROPDOWN = 0x0002UL;
constexpr unsigned long CBS_AUTOHSCROLL = 0x0040UL;
// list boxes
constexpr unsigned long LBS_NOTIFY = 0x0001UL;
constexpr unsigned long LBS_USETABSTOPS = 0x0080UL;
constexpr unsigned long LBS_NOINTEGRALHEIGHT = 0x0100UL;
// static controls
constexpr unsigned long SS_LEFT = 0x0UL;
constexpr unsigned long SS_CENTER = 0x1UL;
constexpr unsigned long SS_ICON = 0x3UL;
} // namespace style
