# A library of plain C++, for the layers that must not depend on the toolkit (the core and
# the document reader): it links nothing of Qt, so no toolkit header can be found from it,
# and none of Qt's code generators runs over it.
function(quiz_plain_library name)
    add_library(${name} STATIC ${ARGN})
    target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
    target_link_libraries(${name} PRIVATE quiz_warnings)
    set_target_properties(${name} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
endfunction()
