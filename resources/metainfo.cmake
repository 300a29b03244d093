# Writes the AppStream metadata from quorvell.metainfo.xml.in.
#   cmake -DINPUT=... -DOUTPUT=... -DVERSION=1.0 [-DSCREENSHOT_URL_BASE=https://...] -P metainfo.cmake
# A software centre loads screenshots from the web, so the metadata can name the
# program's own pictures (docs/images, made by scripts/screenshots.sh) only where
# they are published: SCREENSHOT_URL_BASE is the https address of that folder.
# Without it the metadata has no screenshots.
if(SCREENSHOT_URL_BASE)
  if(NOT SCREENSHOT_URL_BASE MATCHES "^https://[^/]+")
    message(FATAL_ERROR "the screenshots' address must be an https URL, not '${SCREENSHOT_URL_BASE}'")
  endif()
  string(REGEX REPLACE "/+$" "" base "${SCREENSHOT_URL_BASE}")
  set(QUORVELL_METAINFO_SCREENSHOTS
"  <screenshots>
    <screenshot type=\"default\">
      <caption>The main window with a small register</caption>
      <image>${base}/main-window.png</image>
    </screenshot>
    <screenshot>
      <caption>The entry dialog</caption>
      <image>${base}/entry-dialog.png</image>
    </screenshot>
  </screenshots>
")
else()
  set(QUORVELL_METAINFO_SCREENSHOTS "")
endif()
set(QUORVELL_VERSION "${VERSION}")
configure_file("${INPUT}" "${OUTPUT}" @ONLY)
