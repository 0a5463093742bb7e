// Identifiers of Drovana.exe's resources, shared by the resource script and
// the code.
#pragma once

#define IDI_DROVANA 1
