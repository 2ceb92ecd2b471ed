#pragma once
// Registers the editor's dialogs that commands create by name with the form factory.

// Safe to call more than once: a name already registered is left alone.
void RegisterEditorForms();
