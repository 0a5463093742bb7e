// The toolbar's pictures, drawn by the program itself.
#pragma once

#include <windows.h>

#include <commctrl.h>

namespace drovana::win32 {

// The main window's toolbar pictures in this order: "addGroupImg",
// "addPatternImg", "editImg", "removeImg", "optionsImg", each `size`
// pixels square.
enum ToolbarPicture { kAddGroupImg, kAddPatternImg, kEditImg, kRemoveImg, kOptionsImg, kToolbarPictureCount };

HIMAGELIST MakeToolbarPictures(int size);

}  // namespace drovana::win32
