# Installs the built quiz under /usr into an empty staging folder, as the Debian package
# does, and checks that exactly the expected files land there and that the desktop entry
# and the metainfo name the program, the icon and the entry that are really installed, and
# the quiz by the same name in each language.
# Takes -DBUILD_DIR, -DSTAGE, -DAPP_ID and -DLOOKUP, the font lookup's path under /usr.

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix /usr
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(expected
    usr/bin/light-quanta-quiz
    usr/share/applications/${APP_ID}.desktop
    usr/share/icons/hicolor/64x64/apps/${APP_ID}.png
    usr/share/icons/hicolor/scalable/apps/${APP_ID}.svg
    usr/share/man/man1/light-quanta-quiz.1
    usr/share/man/ru/man1/light-quanta-quiz.1
    usr/share/metainfo/${APP_ID}.metainfo.xml
    usr/${LOOKUP})
list(SORT expected)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${STAGE} ${STAGE}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
    string(REPLACE ";" "\n  " expected_lines "${expected}")
    string(REPLACE ";" "\n  " installed_lines "${installed}")
    message(FATAL_ERROR "Installed files differ.\nExpected:\n  ${expected_lines}\n"
                        "Installed:\n  ${installed_lines}")
endif()

set(usr ${STAGE}/usr)
set(problems)
function(expect_installed what path)
    if(NOT EXISTS ${usr}/${path})
        set(problems "${problems}\n  ${what} names ${path}, which is not installed"
            PARENT_SCOPE)
    endif()
endfunction()

# The installed quiz looks for its font lookup where the lookup is installed.
file(RELATIVE_PATH lookup_from_program /usr/bin /usr/${LOOKUP})
file(STRINGS ${usr}/bin/light-quanta-quiz named REGEX "^${lookup_from_program}$" LIMIT_COUNT 1)
if(NOT named)
    set(problems "${problems}\n  the program does not name its lookup as ${lookup_from_program}")
endif()

set(entry ${usr}/share/applications/${APP_ID}.desktop)
file(STRINGS ${entry} exec REGEX "^Exec=")
string(REGEX REPLACE "^Exec=([^ ]*).*" "\\1" exec "${exec}")
expect_installed("the desktop entry's Exec" bin/${exec})
file(STRINGS ${entry} icon REGEX "^Icon=")
string(REGEX REPLACE "^Icon=" "" icon "${icon}")
expect_installed("the desktop entry's Icon" share/icons/hicolor/scalable/apps/${icon}.svg)

file(READ ${usr}/share/metainfo/${APP_ID}.metainfo.xml metainfo)
string(REGEX MATCH "<id>([^<]*)</id>" _ "${metainfo}")
if(NOT CMAKE_MATCH_1 STREQUAL APP_ID)
    set(problems "${problems}\n  the metainfo's id is '${CMAKE_MATCH_1}', not '${APP_ID}'")
endif()
string(REGEX MATCH "<launchable type=\"desktop-id\">([^<]*)</launchable>" _ "${metainfo}")
expect_installed("the metainfo's launchable" "share/applications/${CMAKE_MATCH_1}")
string(REGEX MATCH "<binary>([^<]*)</binary>" _ "${metainfo}")
expect_installed("the metainfo's binary" "bin/${CMAKE_MATCH_1}")

# A menu and a software centre show the same name, untranslated (which is the English
# one) and in Russian.
foreach(lang "" ru)
    if(lang)
        set(key "Name[${lang}]")
        set(key_pattern "Name\\[${lang}\\]")
        set(attribute " xml:lang=\"${lang}\"")
    else()
        set(key "Name")
        set(key_pattern "Name")
        set(attribute "")
    endif()
    file(STRINGS ${entry} entry_name REGEX "^${key_pattern}=" ENCODING UTF-8)
    string(REGEX REPLACE "^${key_pattern}=" "" entry_name "${entry_name}")
    string(REGEX MATCH "<name${attribute}>([^<]*)</name>" _ "${metainfo}")
    if(NOT entry_name OR NOT entry_name STREQUAL CMAKE_MATCH_1)
        string(APPEND problems "\n  the desktop entry's ${key} is '${entry_name}', "
                               "the metainfo's <name${attribute}> '${CMAKE_MATCH_1}'")
    endif()
endforeach()

if(problems)
    message(FATAL_ERROR "The installed files do not fit together:${problems}")
endif()
