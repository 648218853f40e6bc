# Writes tests/quiz_facts.json as a C++ header, quiz_facts.h, for the C++ tests: the same
# facts that the Python and shell tests read, with no JSON reader in the tests.
set(quiz_facts_json ${CMAKE_CURRENT_LIST_DIR}/../quiz_facts.json)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${quiz_facts_json})
file(READ ${quiz_facts_json} quiz_facts)

function(quiz_fact_literal out prefix value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${out} "${prefix}\"${value}\"" PARENT_SCOPE)
endfunction()

# NAME: a list of texts, as string literals of the given prefix ("u" or ""), and their count.
function(quiz_fact_texts out name prefix)
    string(JSON count LENGTH "${quiz_facts}" ${name})
    math(EXPR last "${count} - 1")
    set(items "")
    foreach(i RANGE ${last})
        string(JSON item GET "${quiz_facts}" ${name} ${i})
        quiz_fact_literal(literal "${prefix}" "${item}")
        list(APPEND items "${literal}")
    endforeach()
    list(JOIN items ", " items)
    set(${out} "${items}" PARENT_SCOPE)
    set(${out}_count ${count} PARENT_SCOPE)
endfunction()

quiz_fact_texts(windows windows "")
quiz_fact_texts(titles titles u)
quiz_fact_texts(right_answers rightAnswers u)
string(JSON orders LENGTH "${quiz_facts}" focusOrders)
math(EXPR last "${orders} - 1")
set(focus_orders "")
foreach(i RANGE ${last})
    string(JSON order GET "${quiz_facts}" focusOrders ${i})
    string(JSON length LENGTH "${order}")
    math(EXPR last_control "${length} - 1")
    set(controls "")
    foreach(j RANGE ${last_control})
        string(JSON control GET "${order}" ${j})
        list(APPEND controls "${control}")
    endforeach()
    list(JOIN controls " " controls)
    list(APPEND focus_orders "\"${controls}\"")
endforeach()
list(JOIN focus_orders ", " focus_orders)
foreach(caption heading answersCaption fieldCaption buttonCaption countCaption)
    string(JSON text GET "${quiz_facts}" ${caption})
    quiz_fact_literal(${caption} u "${text}")
endforeach()

file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/quiz_facts/quiz_facts.h CONTENT [[
// Written by tests/cmake/quiz_facts.cmake from tests/quiz_facts.json; not to be edited.
#pragma once

#include <array>
#include <string_view>

namespace quiz_facts {

// Windows 1 to 16, the result window last, and their titles.
inline constexpr std::array<std::string_view, ${windows_count}> windows{${windows}};
inline constexpr std::array<std::u16string_view, ${titles_count}> titles{${titles}};
// The right answers to questions 1 to 15.
inline constexpr std::array<std::u16string_view, ${right_answers_count}> rightAnswers{
    ${right_answers}};
// The focus order of each question window, its controls' names one space apart; the first
// has the focus when the window is shown.
inline constexpr std::array<std::string_view, ${orders}> focusOrders{${focus_orders}};

inline constexpr std::u16string_view heading = ${heading};
inline constexpr std::u16string_view answersCaption = ${answersCaption};
inline constexpr std::u16string_view fieldCaption = ${fieldCaption};
inline constexpr std::u16string_view buttonCaption = ${buttonCaption};
inline constexpr std::u16string_view countCaption = ${countCaption};

} // namespace quiz_facts
]])

add_library(quiz_facts INTERFACE)
target_include_directories(quiz_facts INTERFACE ${CMAKE_CURRENT_BINARY_DIR}/quiz_facts)
