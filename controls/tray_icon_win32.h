// kvnPellix, the tray icon control: its class factory entry.
#pragma once

#include <windows.h>

namespace drovana::pellix {

HRESULT CreateTrayControl(REFIID iid, void** object);

}  // namespace drovana::pellix
