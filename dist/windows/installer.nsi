; Vexilo's installer for 64-bit Windows, in Russian (NSIS). Made by the target
; vexilo_windows_packages (dist/windows/CMakeLists.txt), which defines:
;   VERSION   1.0.0, VERSION4 1.0.0.0
;   STAGE     the staged portable folder, installed as it is
;   FILES     its file lists (nsis_files.py)
;   ICON      the program's icon
;   OUTFILE   the installer to write
;
; It puts the folder into Program Files\Vexilo with the installer's mark, Vexilo.installed
; (the program then keeps its numbers in %APPDATA%\Vexilo and writes nothing under Program
; Files), a Start menu shortcut for all users and an entry in the installed programs. /S
; installs silently; the uninstaller (also /S) removes what was installed and nothing else:
; the numbers stay.

; A 64-bit installer: it runs where Vexilo runs, and sees the 64-bit Program Files and
; registry as they are.
Target amd64-unicode
ManifestDPIAware true
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "${FILES}"

!define UNINST_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Vexilo"

Name "Vexilo"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\Vexilo"
RequestExecutionLevel admin
BrandingText "Vexilo ${VERSION}"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING

!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "Russian"

VIProductVersion "${VERSION4}"
VIFileVersion "${VERSION4}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductName" "Vexilo"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileVersion" "${VERSION4}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "FileDescription" "Установка Vexilo ${VERSION}"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "CompanyName" "Vexilo developers"
VIAddVersionKey /LANG=${LANG_RUSSIAN} "LegalCopyright" "© 2026 Vexilo developers, MIT License"

Function .onInit
    SetRegView 64
FunctionEnd

Function un.onInit
    SetRegView 64
FunctionEnd

Section "Vexilo" SecMain
    SectionIn RO
    SetShellVarContext all
    !insertmacro VexiloInstallFiles
    File "/oname=$INSTDIR\Vexilo.installed" "${__FILEDIR__}/Vexilo.installed"
    WriteUninstaller "$INSTDIR\Uninstall.exe"

    CreateShortcut "$SMPROGRAMS\Vexilo.lnk" "$INSTDIR\Vexilo.exe" "" "$INSTDIR\Vexilo.exe" 0 \
        SW_SHOWNORMAL "" "График баланса чёт/нечет рулетки"

    WriteRegStr HKLM "${UNINST_KEY}" "DisplayName" "Vexilo"
    WriteRegStr HKLM "${UNINST_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UNINST_KEY}" "DisplayIcon" "$INSTDIR\Vexilo.exe,0"
    WriteRegStr HKLM "${UNINST_KEY}" "Publisher" "Vexilo developers"
    WriteRegStr HKLM "${UNINST_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UNINST_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
    WriteRegStr HKLM "${UNINST_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
    WriteRegDWORD HKLM "${UNINST_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${UNINST_KEY}" "NoRepair" 1
    ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
    IntFmt $0 "0x%08X" $0
    WriteRegDWORD HKLM "${UNINST_KEY}" "EstimatedSize" "$0"
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\Vexilo.lnk"
    !insertmacro VexiloUninstallFiles
    Delete "$INSTDIR\Vexilo.installed"
    Delete "$INSTDIR\Uninstall.exe"
    ; Only when empty: files that are not the installer's stay.
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UNINST_KEY}"
SectionEnd
