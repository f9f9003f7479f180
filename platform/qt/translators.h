#pragma once
// The translators of the user's language, installed once the Qt application exists. Internal
// to the layer: CWinApp::InitApplication calls it.
//
// In Japanese, Qt's own texts (the context menu of an edit field) come from Qt's Japanese
// translation when the system has it, loaded with the first context menu. In English the program's
// texts come from its English translation, which resources/ builds into the Qt resource
// :/translations/en.qm; Qt's own texts are English already.
void InstallTranslators();
