# Every test runs with a home, configuration, cache, data and runtime folder of its own under
# the build tree: what a test or a library it loads keeps there (Qt's QtProject.conf, dconf's
# and AT-SPI's caches, D-Bus's machine files) never lands in the home of whoever runs the tests,
# and no test sees what another left. The test orvedit.test-homes makes those that are missing
# before the others run; the tests of one GoogleTest program share that program's.
#
# A test folder calls orvedit_test_homes() once, anywhere: at the end of the folder every test
# added there gets its folders. A test left without them stops the configuration.

set(ORVEDIT_TEST_HOMES ${CMAKE_BINARY_DIR}/test-homes)

# The environment of a test whose folders are named `name`.
function(orvedit_test_home_environment name out)
    set(home ${ORVEDIT_TEST_HOMES}/${name})
    set(${out} HOME=${home}/home XDG_CONFIG_HOME=${home}/config XDG_CACHE_HOME=${home}/cache
        XDG_DATA_HOME=${home}/data XDG_RUNTIME_DIR=${home}/runtime PARENT_SCOPE)
    set_property(GLOBAL APPEND PROPERTY ORVEDIT_TEST_HOME_NAMES ${name})
endfunction()

# The tests gtest_discover_tests(`program`) finds when CTest starts: all in one set of folders,
# that program's. Called after gtest_discover_tests, so that CTest reads this after the list of
# tests (gtest_discover_tests would spread a list given as one property over several).
function(orvedit_gtest_homes program)
    orvedit_test_home_environment(${program} environment)
    set(script ${CMAKE_CURRENT_BINARY_DIR}/${program}_homes.cmake)
    file(WRITE ${script}
        "set_tests_properties(\${${program}_TESTS} PROPERTIES\n"
        "    ENVIRONMENT \"${environment}\" FIXTURES_REQUIRED orvedit.test-homes)\n")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()

function(_orvedit_give_test_homes)
    get_property(tests DIRECTORY PROPERTY TESTS)
    foreach(test IN LISTS tests)
        orvedit_test_home_environment(${test} environment)
        # Appended, so that the test's own ENVIRONMENT stays.
        set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT ${environment})
        set_property(TEST ${test} APPEND PROPERTY FIXTURES_REQUIRED orvedit.test-homes)
    endforeach()
endfunction()

macro(orvedit_test_homes)
    cmake_language(DEFER CALL _orvedit_give_test_homes)
endmacro()

# The tests added in `dir` and the folders below it.
function(_orvedit_tests_below dir out)
    get_property(tests DIRECTORY ${dir} PROPERTY TESTS)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    foreach(subdir IN LISTS subdirs)
        _orvedit_tests_below(${subdir} below)
        list(APPEND tests ${below})
    endforeach()
    set(${out} ${tests} PARENT_SCOPE)
endfunction()

# Added last, once every folder has named its tests; a test without folders of its own (its
# folder never called orvedit_test_homes) stops the configuration.
function(_orvedit_add_test_homes_setup)
    get_property(names GLOBAL PROPERTY ORVEDIT_TEST_HOME_NAMES)
    _orvedit_tests_below(${PROJECT_SOURCE_DIR} tests)
    foreach(test IN LISTS tests)
        if(NOT test IN_LIST names)
            message(FATAL_ERROR "The test ${test} has no home of its own: its folder's "
                                "CMakeLists.txt is to call orvedit_test_homes()")
        endif()
    endforeach()
    if(NOT names)
        return()
    endif()
    list(REMOVE_DUPLICATES names)
    string(REPLACE ";" "," names "${names}")
    add_test(NAME orvedit.test-homes
        COMMAND ${CMAKE_COMMAND} -DROOT=${ORVEDIT_TEST_HOMES} -DNAMES=${names}
            -P ${PROJECT_SOURCE_DIR}/cmake/make-test-homes.cmake)
    set_tests_properties(orvedit.test-homes PROPERTIES FIXTURES_SETUP orvedit.test-homes)
endfunction()
cmake_language(DEFER CALL _orvedit_add_test_homes_setup)
