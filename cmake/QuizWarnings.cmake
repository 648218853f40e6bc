# One set of warnings for every layer of the quiz; each target links quiz_warnings.
add_library(quiz_warnings INTERFACE)
target_compile_options(quiz_warnings INTERFACE
    -Wall -Wextra -pedantic -Wold-style-cast -Wnon-virtual-dtor -Wshadow -Wconversion
    $<$<BOOL:${QUIZ_WERROR}>:-Werror>)
target_compile_definitions(quiz_warnings INTERFACE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_URL_CAST_FROM_STRING QT_NO_KEYWORDS)
