// The pattern and group editors, "Edit Pattern" and "Edit Group": modal
// windows over the record that the library's editing selection
// (EditApplication, EditGroup, EditPattern) names.
#pragma once

#include <windows.h>

#include "common/message_box.h"
#include "library/library.h"

namespace drovana::win32 {

// Each returns when the editor has closed: true when OK stored the record,
// false when it was cancelled or closed, or stored nothing.
bool ShowGroupEditor(HWND owner, Library& library, MessageBoxes& messages);
bool ShowPatternEditor(HWND owner, Library& library, MessageBoxes& messages);

}  // namespace drovana::win32
