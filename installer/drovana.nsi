; Drovana's installer: per user, no administrator. The program keeps its
; files (patterns.ini, externals.ini, startup.ini and their .bak copies)
; beside itself, so it goes where the user can write: under the user's
; local application data. Neither an installation over an earlier one nor
; the uninstaller ever touches those files.
;
; Built by the windows preset (installer/CMakeLists.txt) with
;   makensis -DVERSION=x.y.z -DBINDIR=<binaries> -DSRCDIR=<sources> -DOUTFILE=<setup.exe> drovana.nsi

Unicode true
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"
!include "Sections.nsh"

!ifndef VERSION | BINDIR | SRCDIR | OUTFILE
  !error "VERSION, BINDIR, SRCDIR and OUTFILE come from the build"
!endif

Name "Drovana ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Drovana"
InstallDirRegKey HKCU "Software\Drovana" "InstallDir"
SetCompressor /SOLID lzma

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "Drovana"
VIAddVersionKey "FileDescription" "Drovana ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "Drovana"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Drovana"
!define MAIN_WINDOW_CLASS "DrovanaMainWindow"

!define MUI_ICON "${SRCDIR}\app\win32\resources\drovana.ico"
!define MUI_UNICON "${SRCDIR}\app\win32\resources\drovana.ico"
!define MUI_COMPONENTSPAGE_NODESC
!define MUI_FINISHPAGE_RUN "$INSTDIR\Drovana.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start Drovana now"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; A running Drovana holds its files; it is asked to exit first, since
; only it saves what it holds. A silent run gives up at once.
!macro WaitUntilDrovanaEnds un
Function ${un}WaitUntilDrovanaEnds
  retry:
    FindWindow $0 "${MAIN_WINDOW_CLASS}"
    StrCmp $0 0 done
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "Drovana is running. Exit it (its tray icon's menu, Exit), then press Retry." /SD IDCANCEL IDRETRY retry
    SetErrorLevel 2
    Quit
  done:
FunctionEnd
!macroend
!insertmacro WaitUntilDrovanaEnds ""
!insertmacro WaitUntilDrovanaEnds "un."

; The hook library stays mapped in the programs that took mouse input while
; Drovana ran, until they next take input (under Wine until they end), and
; a mapped file can be neither replaced nor deleted, only renamed. After a
; few tries it is moved aside to the temporary folder and deleted when
; Windows next starts.
!macro MoveHookLibraryAside un
Function ${un}MoveHookLibraryAside
  StrCpy $1 0
  retry:
    Delete "$INSTDIR\Drovana DLL.dll"
    IfFileExists "$INSTDIR\Drovana DLL.dll" 0 done
    IntOp $1 $1 + 1
    IntCmp $1 10 aside
    Sleep 300
    Goto retry
  aside:
    GetTempFileName $2
    Delete $2
    Rename "$INSTDIR\Drovana DLL.dll" $2
    Delete /REBOOTOK $2
  done:
FunctionEnd
!macroend
!insertmacro MoveHookLibraryAside ""
!insertmacro MoveHookLibraryAside "un."

Section "Drovana" SectionProgram
  SectionIn RO
  SetOutPath "$INSTDIR"
  Call MoveHookLibraryAside
  File "${BINDIR}\Drovana.exe"
  File "${BINDIR}\Drovana DLL.dll"
  File "${BINDIR}\Pellix.dll"
  WriteUninstaller "$INSTDIR\Uninstall.exe"

  ; Starting with the session is what this installation chose, not what an
  ; earlier one did: the section below makes the shortcut again if chosen.
  Delete "$SMSTARTUP\Drovana.lnk"

  ; Pellix's controls for other programs, registered for this user only.
  ExecWait '"$SYSDIR\regsvr32.exe" /s /n /i:user "$INSTDIR\Pellix.dll"' $0
  StrCmp $0 0 +2
    DetailPrint "Pellix.dll could not be registered for other programs (regsvr32: $0); Drovana itself does not need it."

  CreateDirectory "$SMPROGRAMS\Drovana"
  CreateShortcut "$SMPROGRAMS\Drovana\Drovana.lnk" "$INSTDIR\Drovana.exe"
  CreateShortcut "$SMPROGRAMS\Drovana\Uninstall Drovana.lnk" "$INSTDIR\Uninstall.exe"

  WriteRegStr HKCU "Software\Drovana" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Drovana"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\Drovana.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; Started with the session, Drovana waits in the notification area.
Section /o "Start Drovana when I sign in" SectionStartup
  CreateShortcut "$SMSTARTUP\Drovana.lnk" "$INSTDIR\Drovana.exe" "--tray"
SectionEnd

; The sign-in option is offered as the earlier installation left it, so
; that going through the pages keeps it; /STARTUP=1 or /STARTUP=0 chooses
; it without the pages (a silent run has none).
Function .onInit
  SetShellVarContext current
  Call WaitUntilDrovanaEnds
  ${If} ${FileExists} "$SMSTARTUP\Drovana.lnk"
    !insertmacro SelectSection ${SectionStartup}
  ${EndIf}
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/STARTUP=" $1
  ${IfNot} ${Errors}
    ${If} $1 == "1"
      !insertmacro SelectSection ${SectionStartup}
    ${ElseIf} $1 == "0"
      !insertmacro UnselectSection ${SectionStartup}
    ${Else}
      MessageBox MB_OK|MB_ICONSTOP "/STARTUP= takes 1 (start Drovana when you sign in) or 0 (do not)." /SD IDOK
      SetErrorLevel 2
      Quit
    ${EndIf}
  ${EndIf}
FunctionEnd

Function un.onInit
  SetShellVarContext current
  Call un.WaitUntilDrovanaEnds
FunctionEnd

Section "Uninstall"
  ExecWait '"$SYSDIR\regsvr32.exe" /s /u /n /i:user "$INSTDIR\Pellix.dll"'
  Delete "$INSTDIR\Drovana.exe"
  Call un.MoveHookLibraryAside
  Delete "$INSTDIR\Pellix.dll"
  Delete "$INSTDIR\Uninstall.exe"
  ; Only when nothing is left: the library and the settings stay.
  RMDir "$INSTDIR"

  Delete "$SMPROGRAMS\Drovana\Drovana.lnk"
  Delete "$SMPROGRAMS\Drovana\Uninstall Drovana.lnk"
  RMDir "$SMPROGRAMS\Drovana"
  Delete "$SMSTARTUP\Drovana.lnk"

  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Drovana"
SectionEnd
