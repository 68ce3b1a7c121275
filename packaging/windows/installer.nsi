; The Windows installer: a per-user install (no administrator rights) into
; %LOCALAPPDATA%\Programs\Kinetra, a Start-menu entry with the icon, and an
; uninstaller that removes exactly the files it installed.
;   makensis -DVERSION=1.1 -DSTAGE=<portable folder> -DICON=<kinetra.ico>
;            -DSIZE_KB=<size of the folder> -DOUTFILE=<setup.exe> installer.nsi
;   (scripts/windows-build.sh)
; STAGE must hold files.nsh and uninstall.nsh, the lists the build writes.
; A 64-bit installer, as the programs are (and so Wine's wine64 runs it).
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
Name "Kinetra ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "$LOCALAPPDATA\Programs\Kinetra"
InstallDirRegKey HKCU "Software\Kinetra" "InstallDir"
ShowInstDetails nevershow

; What Windows reads from the installer's file: its version and its manifest
; (the Windows versions it is made for, and drawn for each monitor's scale).
VIProductVersion "${VERSION}.0.0"
VIFileVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1033 "ProductName" "Kinetra"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "CompanyName" "The Kinetra developers"
VIAddVersionKey /LANG=1033 "FileDescription" "Kinetra ${VERSION} installer"
VIAddVersionKey /LANG=1033 "LegalCopyright" "Copyright (c) 2026 The Kinetra developers. MIT licence."
ManifestSupportedOS all
ManifestDPIAware true
ManifestDPIAwareness "PerMonitorV2,System"

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Kinetra"

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section "Kinetra"
  SetShellVarContext current
  !include "${STAGE}.files.nsh"
  SetOutPath "$INSTDIR"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  ; Started in its data directory, as on Linux.
  SetOutPath "$INSTDIR\data"
  CreateShortcut "$SMPROGRAMS\Kinetra.lnk" "$INSTDIR\kinetra.exe" "" "$INSTDIR\kinetra.exe" 0
  WriteRegStr HKCU "Software\Kinetra" "InstallDir" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Kinetra"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "The Kinetra developers"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kinetra.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; In KiB, as Apps and Features shows it: the files installed (SIZE_KB, from
  ; the build) and the uninstaller.
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${SIZE_KB}
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; The uninstaller runs from a copy of itself in $TEMP\~nsuN.tmp, which Windows
; would leave behind: once the copy has ended, a hidden command deletes it and
; its folder (it tries for some 20 seconds).
!include "FileFunc.nsh"
Function un.onUninstSuccess
  ${GetParent} "$EXEDIR" $0
  StrCmp "$0" "$TEMP" 0 done  ; run in place: no copy to remove
  SetOutPath "$TEMP"  ; the command's working directory: not the folder it removes
  ExecShell "open" "$SYSDIR\cmd.exe" '/d /q /c "for /l %i in (1,1,20) do @(ping -n 2 127.0.0.1 >nul & del "$EXEPATH" 2>nul & rd "$EXEDIR" 2>nul && exit)"' SW_HIDE
  done:
FunctionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\Kinetra.lnk"
  !include "${STAGE}.uninstall.nsh"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  DeleteRegKey HKCU "Software\Kinetra"
SectionEnd
