# Runs with cmake -P: the maintainer found for each environment, and the fields refused.
cmake_minimum_required(VERSION 3.25)
include(${MODULE})

set(failures 0)
# DEBFULLNAME | DEBEMAIL | name found | address found
set(cases
    "||Default Name|default@orvedit.invalid"
    "Ana Pereira|ana@example.org|Ana Pereira|ana@example.org"
    "|Ana Pereira <ana@example.org>|Ana Pereira|ana@example.org"
    "Bo Lind|Ana Pereira <ana@example.org>|Bo Lind|ana@example.org"
    "|ana@example.org|Default Name|ana@example.org"
    "Bo Lind||Bo Lind|default@orvedit.invalid")
foreach(case IN LISTS cases)
    string(REPLACE "|" ";" parts "${case}")
    list(GET parts 0 full_name)
    list(GET parts 1 email)
    list(GET parts 2 want_name)
    list(GET parts 3 want_email)
    set(ENV{DEBFULLNAME} "${full_name}")
    set(ENV{DEBEMAIL} "${email}")
    orvedit_maintainer_from_environment("Default Name" "default@orvedit.invalid" name address)
    if(NOT name STREQUAL want_name OR NOT address STREQUAL want_email)
        message("FAIL: DEBFULLNAME='${full_name}' DEBEMAIL='${email}' gave '${name} <${address}>', "
                "not '${want_name} <${want_email}>'")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()

# name | address | refused
set(fields
    "ORVEDIT local build|local-build@orvedit.invalid|no"
    "Ana Pereira|ana@mail.example.org|no"
    "|ana@example.org|yes"
    " |ana@example.org|yes"
    "Ana <ana@example.org>|ana@example.org|yes"
    "Pereira, Ana|ana@example.org|yes"
    "Ana Pereira||yes"
    "Ana Pereira|ana|yes"
    "Ana Pereira|ana@localhost|yes"
    "Ana Pereira|ana pereira@example.org|yes"
    "Ana Pereira|<ana@example.org>|yes")
foreach(field IN LISTS fields)
    string(REPLACE "|" ";" parts "${field}")
    list(GET parts 0 name)
    list(GET parts 1 address)
    list(GET parts 2 refused)
    orvedit_maintainer_problem("${name}" "${address}" problem)
    if(problem)
        set(got yes)
    else()
        set(got no)
    endif()
    if(NOT got STREQUAL refused)
        message("FAIL: '${name} <${address}>' refused: ${got} (${problem}), expected ${refused}")
        math(EXPR failures "${failures} + 1")
    endif()
endforeach()

if(failures GREATER 0)
    message(FATAL_ERROR "${failures} case(s) failed")
endif()
