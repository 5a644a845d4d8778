; The Windows installer, "for me" (no administrator: the user's own programs folder, Start menu and
; .lcfg association, all under HKCU) or "for everyone" (Program Files and HKLM, administrators only).
; An uninstaller that removes what was installed and nothing the user made; /S for silence, with
; /CURRENTUSER or /ALLUSERS to choose without the page.
; makensis -INPUTCHARSET UTF8 -DVERSION=... -DICON=... -DFILES=... -DUNFILES=... -DOUTFILE=...
;          [-DSIGN_UNINSTALLER=command]  (run on the uninstaller before it is packed; "%1" is its path)
Unicode true
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!define PRODUCT "ЛИРВ конфигуратор"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\LIRV-Configurator"
!define PROGID "LIRV.Configuration"

!ifdef SIGN_UNINSTALLER
  !uninstfinalize '${SIGN_UNINSTALLER}' = 0
!endif

; "Highest": an administrator may choose either; anyone else installs for themselves, unasked and
; without elevation. The mode of an earlier install of this program is the default.
!define MULTIUSER_EXECUTIONLEVEL Highest
!define MULTIUSER_MUI
!define MULTIUSER_INSTALLMODE_COMMANDLINE
!define MULTIUSER_USE_PROGRAMFILES64
!define MULTIUSER_INSTALLMODE_INSTDIR "${PRODUCT}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_INSTDIR_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_KEY "${UNINSTALL_KEY}"
!define MULTIUSER_INSTALLMODE_DEFAULT_REGISTRY_VALUENAME "InstallLocation"
!define MULTIUSER_INIT_FUNCTIONQUIT RefuseAllUsers
!define MULTIUSER_INIT_UNFUNCTIONQUIT un.RefuseAllUsers
!define MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE \
  "Установить $(^Name) для всех пользователей может только администратор. Запустите установку с /CURRENTUSER, чтобы установить только для себя."
!include MultiUser.nsh
!include MUI2.nsh
!include LogicLib.nsh

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!insertmacro MULTIUSER_PAGE_INSTALLMODE
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Russian"

; /ALLUSERS without the rights: an exit code that a deployment script can see (ERROR_ACCESS_DENIED).
Function RefuseAllUsers
  SetErrorLevel 5
  Quit
FunctionEnd
Function un.RefuseAllUsers
  SetErrorLevel 5
  Quit
FunctionEnd

Function .onInit
  SetRegView 64
  !insertmacro MULTIUSER_INIT
FunctionEnd

Section
  SetRegView 64
  !include "${FILES}"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; SHCTX is HKCU for me, HKLM for everyone; $SMPROGRAMS follows the same choice.
  CreateShortcut "$SMPROGRAMS\${PRODUCT}.lnk" "$INSTDIR\lirv-config.exe"

  WriteRegStr SHCTX "Software\Classes\.lcfg" "" "${PROGID}"
  WriteRegStr SHCTX "Software\Classes\${PROGID}" "" "Файл конфигурации ЛИРВ"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\DefaultIcon" "" "$INSTDIR\lirv-config.exe,0"
  WriteRegStr SHCTX "Software\Classes\${PROGID}\shell\open\command" "" '"$INSTDIR\lirv-config.exe" "%1"'

  ; One key per mode, whatever the version: installing again replaces the entry in Apps.
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\lirv-config.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe" /$MultiUser.InstallMode'
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S /$MultiUser.InstallMode'
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ; Explorer shows the new icon of .lcfg files at once.
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd

; The uninstaller works on its own folder. Its mode: the one named on its command line, else the one
; whose entry points at this folder (uninstall.exe started by hand), else the default.
Function un.onInit
  SetRegView 64
  StrCpy $R9 $INSTDIR
  !insertmacro MULTIUSER_UNINIT
  ${un.GetParameters} $R0
  ${UnStrStr} $R1 $R0 "/AllUsers"
  ${UnStrStr} $R2 $R0 "/CurrentUser"
  ${If} $R1 == ""
  ${AndIf} $R2 == ""
    ReadRegStr $R3 HKCU "${UNINSTALL_KEY}" "InstallLocation"
    ReadRegStr $R4 HKLM "${UNINSTALL_KEY}" "InstallLocation"
    ${If} $R3 == $R9
      Call un.MultiUser.InstallMode.CurrentUser
    ${ElseIf} $R4 == $R9
      ${If} $MultiUser.Privileges != "Admin"
      ${AndIf} $MultiUser.Privileges != "Power"
        MessageBox MB_OK|MB_ICONSTOP "${MULTIUSER_INIT_TEXT_ALLUSERSNOTPOSSIBLE}" /SD IDOK
        Call un.RefuseAllUsers
      ${EndIf}
      Call un.MultiUser.InstallMode.AllUsers
    ${EndIf}
  ${EndIf}
  StrCpy $INSTDIR $R9
FunctionEnd

Section "Uninstall"
  SetRegView 64
  ; Only the files this version installed: .lcfg files and anything else the user put here stay.
  !include "${UNFILES}"
  Delete "$INSTDIR\uninstall.exe"
  ; Only the folder itself, if empty.
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\${PRODUCT}.lnk"

  ; .lcfg goes only while it is still ours: another program may have taken it since.
  ReadRegStr $0 SHCTX "Software\Classes\.lcfg" ""
  StrCmp $0 "${PROGID}" 0 +2
    DeleteRegKey SHCTX "Software\Classes\.lcfg"
  DeleteRegKey SHCTX "Software\Classes\${PROGID}"
  ; The entry goes only while it is this folder's: another install of the same mode may own it now.
  ReadRegStr $0 SHCTX "${UNINSTALL_KEY}" "InstallLocation"
  StrCmp $0 $INSTDIR 0 +2
    DeleteRegKey SHCTX "${UNINSTALL_KEY}"
  System::Call 'shell32::SHChangeNotify(i 0x08000000, i 0, p 0, p 0)'
SectionEnd
