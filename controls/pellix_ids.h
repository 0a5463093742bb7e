// What a host needs to create Pellix's controls: the class and interface
// identifiers, the ProgIDs and the library's file name. The dispatch
// identifiers of the members and events are in members.h.
#pragma once

#include <windows.h>

namespace drovana::pellix {

// kvnPellix, the tray icon control.
inline constexpr CLSID kTrayClassId = {0xa1f44cef, 0xc3bc, 0x4b84, {0x97, 0x37, 0xab, 0x68, 0xbe, 0x05, 0xb1, 0xf0}};
// _kvnPellix, its default (dispatch) interface.
inline constexpr IID kTrayInterfaceId = {0xc665d7b4, 0xcb72, 0x464a, {0xb4, 0x42, 0x98, 0x42, 0x89, 0xc3, 0xcf, 0x98}};
// __kvnPellix, its events.
inline constexpr IID kTrayEventsId = {0xd319ec54, 0xdbe0, 0x411b, {0xb5, 0xd1, 0x86, 0xb3, 0xb6, 0x31, 0xfd, 0xd7}};

// NavLink, the hyperlink label.
inline constexpr CLSID kLinkClassId = {0x44fff50e, 0x78ee, 0x4020, {0xa1, 0xc4, 0x79, 0x8b, 0x75, 0x98, 0xa7, 0x4f}};
inline constexpr IID kLinkInterfaceId = {0x85c7ff7f, 0x9f25, 0x48d5, {0x9f, 0xc5, 0x33, 0xe5, 0x0d, 0x09, 0xd0, 0x9f}};
inline constexpr IID kLinkEventsId = {0xe5e6137b, 0x827d, 0x456f, {0xbd, 0x2a, 0x42, 0x0a, 0x90, 0xce, 0x24, 0x64}};

inline constexpr wchar_t kTrayProgId[] = L"Pellix.kvnPellix";
inline constexpr wchar_t kLinkProgId[] = L"Pellix.NavLink";
inline constexpr wchar_t kLibraryFileName[] = L"Pellix.dll";

// The window classes of the controls' own windows.
inline constexpr wchar_t kTrayWindowClass[] = L"PellixTray";
inline constexpr wchar_t kLinkWindowClass[] = L"PellixNavLink";

// The about box's child window identifiers, top to bottom.
inline constexpr int kAboutImageId = 100;
inline constexpr int kAboutFirstLabelId = 101;  // lbl(0) to lbl(3): 101 to 104
inline constexpr int kAboutLinkId = 105;

}  // namespace drovana::pellix
