# Installs the build into a fresh prefix and checks that a Linux desktop finds the program:
# the command, the licence beside the real executable, a valid desktop entry and the icons.
#
#   cmake -DBUILD_DIR=... -DPREFIX=... -P checkinstall.cmake

cmake_minimum_required(VERSION 3.16)

file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

function(expect_file path)
    if(NOT EXISTS ${PREFIX}/${path})
        message(FATAL_ERROR "not installed: ${path}")
    endif()
endfunction()

expect_file(bin/vorelian)
expect_file(share/applications/vorelian.desktop)
expect_file(share/icons/hicolor/scalable/apps/vorelian.svg)
foreach(size 16 22 24 32 48 64 128 256 512)
    expect_file(share/icons/hicolor/${size}x${size}/apps/vorelian.png)
endforeach()

# The command is a link to the program in its private folder, where the licence lies beside it.
get_filename_component(program ${PREFIX}/bin/vorelian REALPATH)
get_filename_component(program_dir ${program} DIRECTORY)
if(NOT IS_SYMLINK ${PREFIX}/bin/vorelian OR program_dir STREQUAL "${PREFIX}/bin")
    message(FATAL_ERROR "bin/vorelian is not a link into the program's folder")
endif()
if(NOT EXISTS ${program_dir}/UserLicense.pdf)
    message(FATAL_ERROR "UserLicense.pdf is not beside ${program}")
endif()

execute_process(COMMAND ${PREFIX}/bin/vorelian --version
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR NOT output MATCHES "Vorelian 0\\.202004\\.2959")
    message(FATAL_ERROR "the installed command does not start (${result}):\n${output}${errors}")
endif()

find_program(VALIDATE desktop-file-validate REQUIRED)
execute_process(COMMAND ${VALIDATE} ${PREFIX}/share/applications/vorelian.desktop
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${output}")
endif()
file(STRINGS ${PREFIX}/share/applications/vorelian.desktop entry)
if(NOT "Exec=vorelian %f" IN_LIST entry OR NOT "Icon=vorelian" IN_LIST entry)
    message(FATAL_ERROR "the desktop entry does not start the installed command with its icon")
endif()

# What software centres read: valid AppStream data naming the installed desktop entry.
set(metainfo share/metainfo/org.orvik.vorelian.metainfo.xml)
expect_file(${metainfo})
find_program(APPSTREAMCLI appstreamcli REQUIRED)
execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${PREFIX}/${metainfo}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate:\n${output}")
endif()
file(READ ${PREFIX}/${metainfo} metadata)
if(NOT metadata MATCHES "<launchable type=\"desktop-id\">vorelian.desktop</launchable>")
    message(FATAL_ERROR "the AppStream data does not name the installed desktop entry")
endif()

# The manual page: formats without a warning and has the NAME line that apropos indexes.
set(manpage share/man/man1/vorelian.1.gz)
expect_file(${manpage})
find_program(MAN man REQUIRED)
execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80
                ${MAN} --warnings -E UTF-8 -l ${PREFIX}/${manpage}
                RESULT_VARIABLE result OUTPUT_VARIABLE page ERROR_VARIABLE warnings)
if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "man --warnings:\n${warnings}")
endif()
foreach(text "--version" "--help" "QT_LOGGING_RULES" ".kpx")
    string(FIND "${page}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the manual page does not mention ${text}")
    endif()
endforeach()
find_program(LEXGROG lexgrog REQUIRED)
execute_process(COMMAND ${LEXGROG} ${PREFIX}/${manpage}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0 OR NOT output MATCHES "vorelian - ")
    message(FATAL_ERROR "lexgrog finds no NAME line:\n${output}")
endif()
