#pragma once
// The program's five dialog templates, 100 to 104.

// Registers all five with the platform layer; call once at start, before any dialog opens.
void RegisterDialogTemplates();
