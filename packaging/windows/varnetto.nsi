; The Varnetto installer: a 64-bit per-user install without administrator rights, a Start-menu
; entry and an uninstaller. The settings file and the event log are the user's and stay.
; makensis -DVERSION=<x.y.z> -DDIST=<folder with varnetto.exe, README.txt, LICENSE.txt>
;          -DOUTFILE=<setup.exe> varnetto.nsi
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include "MUI2.nsh"

!define APP "Varnetto"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Varnetto"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "Software\${APP}" "InstallDir"
VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "Varnetto developers"
VIAddVersionKey "LegalCopyright" "Varnetto developers, MIT licence"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MUI_PAGE_LICENSE "${DIST}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\varnetto.exe"
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Varnetto"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File "${DIST}\varnetto.exe"
  File "${DIST}\README.txt"
  File "${DIST}\LICENSE.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\varnetto.exe"
  WriteRegStr HKCU "Software\${APP}" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Varnetto developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\varnetto.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; A running Varnetto holds its program file: it is asked to close (its hidden application window
; takes WM_CLOSE as the user's closing of the main window) and given ten seconds to go. A copy
; that stays, or a file that cannot go, stops the uninstall with nothing more removed, so the
; uninstall entry stays for another try; a silent uninstall then ends with exit code 2.
!define APP_WINDOW_CLASS "VarnettoApplication"

Function un.CloseRunningCopies
  FindWindow $0 "${APP_WINDOW_CLASS}"
  StrCmp $0 0 closed
  MessageBox MB_OKCANCEL|MB_ICONEXCLAMATION "${APP} is running. Choose OK to close it and uninstall, or Cancel to leave it running." /SD IDOK IDOK close
  Call un.Stop
close:
  SendMessage $0 ${WM_CLOSE} 0 0 /TIMEOUT=2000
  StrCpy $1 0
wait:
  Sleep 250
  FindWindow $0 "${APP_WINDOW_CLASS}"
  StrCmp $0 0 closed
  IntOp $1 $1 + 1
  IntCmp $1 40 0 wait
  MessageBox MB_OK|MB_ICONSTOP "${APP} did not close. Close it (a dialog of it may be open), then uninstall again." /SD IDOK
  Call un.Stop
closed:
FunctionEnd

Function un.Stop
  SetErrorLevel 2
  Quit
FunctionEnd

; Deletes the file $R0, trying for a few seconds while the process that held it ends; stops the
; uninstall when it stays.
Function un.DeleteOrStop
  StrCpy $1 0
again:
  ClearErrors
  Delete "$R0"
  IfErrors 0 deleted
  IntOp $1 $1 + 1
  Sleep 250
  IntCmp $1 20 0 again
  MessageBox MB_OK|MB_ICONSTOP "$R0 cannot be removed. Close the program that uses it, then uninstall again." /SD IDOK
  Call un.Stop
deleted:
FunctionEnd

; Only what the installer put there goes; %APPDATA%\Kelsbrook.INI and the event log stay.
Section "Uninstall"
  SetShellVarContext current
  Call un.CloseRunningCopies
  StrCpy $R0 "$INSTDIR\varnetto.exe"
  Call un.DeleteOrStop
  StrCpy $R0 "$INSTDIR\README.txt"
  Call un.DeleteOrStop
  StrCpy $R0 "$INSTDIR\LICENSE.txt"
  Call un.DeleteOrStop
  Delete "$SMPROGRAMS\${APP}.lnk"
  ; Run in place (_?=), the uninstaller cannot remove itself: whoever ran it so does.
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\${APP}"
SectionEnd
