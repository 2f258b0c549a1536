; ZIPLO's Windows installer, made by the Windows build (cmake/ZiploInstall.cmake) with makensis:
;   makensis -DVERSION=1.0 -DSTAGE=DIR -DMARKER=FILE -DICON=FILE -DUNINSTALL=FILE.nsh
;            -DOUTFILE=FILE ziplo.nsi
; STAGE holds what the zip holds; UNINSTALL lists its files and folders for the uninstaller.
;
; Installs for the current user, without administrator rights, into
; %LOCALAPPDATA%\Programs\ZIPLO; with /ALLUSERS, run as an administrator, for every user into
; Program Files\ZIPLO. /S installs and removes silently, /D=DIR chooses the folder. It places the
; marker of an installed copy beside the programs, so that each user's ZIPLO.INI and own tables
; live in %APPDATA%\ziplo, a Start menu entry, and an uninstaller listed among the installed
; programs, which removes what was installed and keeps every user's settings and tables.

Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma
RequestExecutionLevel user
ManifestDPIAware true

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZIPLO"
!define PER_USER_DIR "$LOCALAPPDATA\Programs\ZIPLO"

Name "ZIPLO"
OutFile "${OUTFILE}"
InstallDir "${PER_USER_DIR}"
BrandingText "ZIPLO ${VERSION}"

VIProductVersion "${VERSION}.0.0"
VIAddVersionKey /LANG=1040 "ProductName" "ZIPLO"
VIAddVersionKey /LANG=1040 "CompanyName" "Norva software"
VIAddVersionKey /LANG=1040 "FileDescription" "Installazione di ZIPLO"
VIAddVersionKey /LANG=1040 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1040 "LegalCopyright" "(c) 1998 Norva software"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\ziplo.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Avvia ZIPLO"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Italian"

Var AllUsers

; /ALLUSERS on the command line: for every user, which needs an administrator. The registry's
; SHCTX and the Start menu's $SMPROGRAMS follow the choice.
!macro ChooseUsers un
Function ${un}ChooseUsers
  StrCpy $AllUsers 0
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/ALLUSERS" $R1
  ${If} ${Errors}
    SetShellVarContext current
    Return
  ${EndIf}
  UserInfo::GetAccountType
  Pop $R2
  ${If} $R2 != "Admin"
    MessageBox MB_ICONSTOP|MB_OK "Per ZIPLO per tutti gli utenti serve un amministratore: \
        avviate il programma come amministratore." /SD IDOK
    ; ERROR_ELEVATION_REQUIRED
    SetErrorLevel 740
    Quit
  ${EndIf}
  SetShellVarContext all
  StrCpy $AllUsers 1
FunctionEnd
!macroend
!insertmacro ChooseUsers ""
!insertmacro ChooseUsers "un."

Function .onInit
  Call ChooseUsers
  ; /D= chose the folder already; otherwise every user's goes under Program Files.
  ${If} $AllUsers == 1
  ${AndIf} $INSTDIR == "${PER_USER_DIR}"
    StrCpy $INSTDIR "$PROGRAMFILES64\ZIPLO"
  ${EndIf}
FunctionEnd

Section
  SetOutPath "$INSTDIR"
  File /r "${STAGE}/*"
  File "${MARKER}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
  CreateShortcut "$SMPROGRAMS\ZIPLO.lnk" "$INSTDIR\ziplo.exe" "" "$INSTDIR\ziplo.exe" 0 \
      SW_SHOWNORMAL "" "Codici di avviamento postale"

  ${If} $AllUsers == 1
    StrCpy $R0 '"$INSTDIR\uninstall.exe" /ALLUSERS'
  ${Else}
    StrCpy $R0 '"$INSTDIR\uninstall.exe"'
  ${EndIf}
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayName" "ZIPLO"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "Publisher" "Norva software"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\ziplo.exe,0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "UninstallString" "$R0"
  WriteRegStr SHCTX "${UNINSTALL_KEY}" "QuietUninstallString" "$R0 /S"
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  WriteRegDWORD SHCTX "${UNINSTALL_KEY}" "EstimatedSize" $0
SectionEnd

Function un.onInit
  Call un.ChooseUsers
FunctionEnd

Section "Uninstall"
  ; What the installer placed, file by file; a folder goes only once empty. Every user's
  ; ZIPLO.INI and own tables, in their %APPDATA%\ziplo, stay.
  !include "${UNINSTALL}"
  Delete "$INSTDIR\ziplo.installed"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  Delete "$SMPROGRAMS\ZIPLO.lnk"
  DeleteRegKey SHCTX "${UNINSTALL_KEY}"
SectionEnd
