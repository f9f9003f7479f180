#pragma once
// Dialog units: x * w / 4 and y * h / 8 pixels, with w the average width of the dialog
// font's Latin letters and h a line height that fits its Japanese glyphs too.

#include <QFont>

struct DialogTemplate;

struct DialogBaseUnits {
    int cx; // w
    int cy; // h
};

// "System" is the desktop's default UI font; other names are taken at the template's size.
QFont GetDialogFont(const DialogTemplate& dlgTemplate);
DialogBaseUnits GetDialogBaseUnits(const QFont& font);
int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units);
int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units);
