#pragma once
// What assistive technology sees of a dialog: the dialog with its controls, and each radio
// group as a group of its own (named by the dialog) holding its buttons, in the place of its
// first button. Internal to the layer; installed once, before the first dialog window.

void InstallAccessibleFactory();
