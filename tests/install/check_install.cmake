# Installs the build into a fresh prefix and checks what the desktop reads: every file in its
# place, the desktop entry and the AppStream metadata valid.
# cmake -DBUILD_DIR=... -DPREFIX=... -P check_install.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} RESULT_VARIABLE installed
                OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
set(id org.quillbox.Quillbox)
foreach(path bin/quillbox share/applications/${id}.desktop share/metainfo/${id}.metainfo.xml
             share/icons/hicolor/scalable/apps/${id}.svg share/icons/hicolor/48x48/apps/${id}.png
             share/icons/hicolor/128x128/apps/${id}.png share/icons/hicolor/256x256/apps/${id}.png
             share/quillbox/UseFile/Help.htm share/quillbox/UseFile/file share/quillbox/UseFile/MyCalc.exe
             share/quillbox/UseFile/Player.exe)
  if(NOT EXISTS ${PREFIX}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
execute_process(COMMAND desktop-file-validate ${PREFIX}/share/applications/${id}.desktop RESULT_VARIABLE desktop
                OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT desktop EQUAL 0)
  message(FATAL_ERROR "desktop-file-validate: ${said}")
endif()
execute_process(COMMAND appstreamcli validate --no-net ${PREFIX}/share/metainfo/${id}.metainfo.xml
                RESULT_VARIABLE appstream OUTPUT_VARIABLE said ERROR_VARIABLE said)
if(NOT appstream EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${said}")
endif()
message(STATUS "installed layout valid")
