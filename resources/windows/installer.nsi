; The Windows installer: VorarozPatcher-<version>-setup.exe, made by scripts/build-windows with
; makensis. It installs for the current user only, without administrator rights, into
; %LOCALAPPDATA%\Programs\Voraroz Patcher: both programs, the README and the licences, a Start
; menu entry that asks for the game's folder, and an uninstaller listed in "Apps & features".
;
; The build gives:
;   VERSION  the program's version (1.2.3)
;   FILES    the folder holding the files to install
;   ICON     the program's icon (.ico)
;   OUTFILE  the installer to write
;
; The installer holds the files' times as the build set them (the commit's date), so two builds
; of one commit give the same bytes.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true
ManifestSupportedOS all
CRCCheck on

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define PRODUCT "Voraroz Patcher"
!define PUBLISHER "Voraroz Patcher developers"
!define PROGRAM "VorarozPatcher.exe"
!define UNINSTALLER "Uninstall Voraroz Patcher.exe"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"
; Where Windows lists installed programs, for this user.
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\VorarozPatcher"
; Where the installed program keeps its settings (the window's place, the game folder, the
; history limit).
!define SETTINGS_KEY "Software\voraroz-patcher"

Name "${PRODUCT}"
Caption "${PRODUCT} ${VERSION} Setup"
UninstallCaption "${PRODUCT} ${VERSION} Uninstall"
BrandingText "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${PRODUCT}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIFileVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "${PRODUCT}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "FileDescription" "${PRODUCT} ${VERSION} Setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${COPYRIGHT}"
VIAddVersionKey "OriginalFilename" "VorarozPatcher-${VERSION}-setup.exe"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!define MUI_WELCOMEPAGE_TEXT "This installs ${PRODUCT} ${VERSION} for you alone: it needs no administrator rights.$\r$\n$\r$\n${PRODUCT} keeps its database in the game's folder, which it asks for at its first start. Installing, updating or removing the program never touches that folder.$\r$\n$\r$\nClick Next to continue."
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_RUN "$INSTDIR\${PROGRAM}"
!define MUI_FINISHPAGE_RUN_PARAMETERS "--choose-folder"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${PRODUCT}"
!define MUI_FINISHPAGE_SHOWREADME "$INSTDIR\README.txt"
!define MUI_FINISHPAGE_SHOWREADME_NOTCHECKED
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "This removes ${PRODUCT} and its settings. The game's folder, your database $\"Voraroz Patcher.db$\" and the game's backup stay where they are."
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"

; The files the installer puts in place, and the only ones the uninstaller removes: a database or
; anything else kept in the same folder stays.
!macro InstalledFiles Action
  !insertmacro ${Action} "${PROGRAM}"
  !insertmacro ${Action} "voraroz.exe"
  !insertmacro ${Action} "README.txt"
  !insertmacro ${Action} "LICENSE.txt"
  !insertmacro ${Action} "THIRD-PARTY.md"
  !insertmacro ${Action} "libwinpthread-notice.txt"
!macroend
!macro PutFile Name
  File "${FILES}\${Name}"
!macroend
!macro RemoveFile Name
  Delete "$INSTDIR\${Name}"
!macroend

; A running program holds its file: Windows refuses to replace or delete it.
!macro RefuseWhileRunning Verb
  ${If} ${FileExists} "$INSTDIR\${PROGRAM}"
    ClearErrors
    FileOpen $0 "$INSTDIR\${PROGRAM}" a
    ${If} ${Errors}
      MessageBox MB_OK|MB_ICONEXCLAMATION "${PRODUCT} is running. Close it, then ${Verb} again." /SD IDOK
      SetErrorLevel 2
      Abort
    ${EndIf}
    FileClose $0
  ${EndIf}
!macroend

Function .onInit
  SetShellVarContext current
FunctionEnd

Function un.onInit
  SetShellVarContext current
FunctionEnd

Section "Install"
  !insertmacro RefuseWhileRunning "install"
  SetOutPath "$INSTDIR"
  !insertmacro InstalledFiles PutFile
  WriteUninstaller "$INSTDIR\${UNINSTALLER}"

  ; Started from the Start menu, the program asks for the game's folder (the last one is proposed).
  CreateShortCut "${SHORTCUT}" "$INSTDIR\${PROGRAM}" "--choose-folder" "$INSTDIR\${PROGRAM}" 0 \
    SW_SHOWNORMAL "" "Edit the game's values and patch them into the game"

  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\${PROGRAM},0"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" "$\"$INSTDIR\${UNINSTALLER}$\""
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" "$\"$INSTDIR\${UNINSTALLER}$\" /S"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
  !insertmacro RefuseWhileRunning "uninstall"
  !insertmacro InstalledFiles RemoveFile
  Delete "$INSTDIR\${UNINSTALLER}"
  ; Only when empty: never a folder with anything of the user's inside.
  RMDir "$INSTDIR"
  Delete "${SHORTCUT}"
  DeleteRegKey HKCU "${SETTINGS_KEY}"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
