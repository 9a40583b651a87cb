; The installer of vodavav for one user: no administrator is asked for. It puts the programs in
; %LOCALAPPDATA%\Programs\vodavav, a shortcut in the user's Start menu and an entry in the list
; of installed programs. Its uninstaller keeps the player's settings file.
;
; Built by packaging/windows/CMakeLists.txt on Linux with Debian's makensis:
;   makensis -DVERSION=1.0.0 -DSTAGE=<folder of the files> -DICON=<icon.ico> -DOUTFILE=<setup.exe>
; 64-bit, as the programs are: it runs where they run.
Target amd64-unicode
!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "LogicLib.nsh"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\vodavav"
!define PUBLISHER "The vodavav developers"

Name "vodavav ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\vodavav"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
SetCompressor /SOLID lzma
ManifestDPIAware true
BrandingText "vodavav ${VERSION}"

VIProductVersion "${VERSION}.0"
VIAddVersionKey "ProductName" "vodavav"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "vodavav ${VERSION} setup"
VIAddVersionKey "CompanyName" "${PUBLISHER}"
VIAddVersionKey "LegalCopyright" "Copyright (c) 2026 ${PUBLISHER}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_FINISHPAGE_RUN "$INSTDIR\vodavav.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start vodavav"
!insertmacro MUI_PAGE_LICENSE "${STAGE}\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section
    SetOutPath "$INSTDIR"
    File "${STAGE}\vodavav.exe"
    File "${STAGE}\vodavav-launch.exe"
    File "${STAGE}\LICENSE.txt"
    File "${STAGE}\README.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"

    ; Started from the Start menu, the launcher opens in the user's own folder.
    SetOutPath "$PROFILE"
    CreateShortcut "$SMPROGRAMS\vodavav.lnk" "$INSTDIR\vodavav.exe" "" "$INSTDIR\vodavav.exe" 0 \
        SW_SHOWNORMAL "" "Browse your ROM files and start the Vemox emulator"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "vodavav"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\vodavav.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Section "Uninstall"
    Delete "$INSTDIR\vodavav.exe"
    Delete "$INSTDIR\vodavav-launch.exe"
    Delete "$INSTDIR\LICENSE.txt"
    Delete "$INSTDIR\README.txt"
    Delete "$INSTDIR\uninstall.exe"
    Delete "$SMPROGRAMS\vodavav.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
    ; Removed only when empty: the settings file, when there is one, keeps it.
    RMDir "$INSTDIR"

    ; The settings are the player's: never removed, and the player is told where they stay.
    StrCpy $0 ""
    ${If} ${FileExists} "$INSTDIR\vodavav.ini"
        StrCpy $0 "$INSTDIR\vodavav.ini"
    ${ElseIf} ${FileExists} "$APPDATA\vodavav\vodavav.ini"
        StrCpy $0 "$APPDATA\vodavav\vodavav.ini"
    ${EndIf}
    ${If} $0 != ""
        DetailPrint "Your settings are kept in $0."
        MessageBox MB_OK|MB_ICONINFORMATION \
            "vodavav was removed. Your settings are kept in$\r$\n$0$\r$\nDelete that file yourself if you no longer want them." \
            /SD IDOK
    ${EndIf}
SectionEnd
