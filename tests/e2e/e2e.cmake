# End-to-end tests: the real program, the demo data and the test emulator on a
# private Xvfb desktop, driven with xdotool. Each scenario is one test; without
# any X display a scenario that needs one reports itself skipped.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND AND TARGET zarvo AND TARGET zarvo_test_emulator AND TARGET zarvo_make_demo_data)
    foreach(scenario demo_data emulator_contract launch_game screenshot hot_key single_instance)
        add_test(NAME e2e.${scenario}
                 COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_test.py ${scenario}
                         --program $<TARGET_FILE:zarvo>
                         --emulator $<TARGET_FILE:zarvo_test_emulator>
                         --demo-tool $<TARGET_FILE:zarvo_make_demo_data>
                         --artifacts ${CMAKE_CURRENT_BINARY_DIR}/artifacts/${scenario})
        set_tests_properties(e2e.${scenario} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 LABELS e2e)
    endforeach()
endif()
