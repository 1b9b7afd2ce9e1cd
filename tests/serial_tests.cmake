# Read by ctest after the discovered tests: the test that starts a display server, a window
# manager and the program runs alone, as it passes alone; beside another test it twice found no
# dialog within its deadline.
set_tests_properties(ProgramRuns.GlobalOptionsAtFirstStartShowWholeUnderAWindowManager PROPERTIES RUN_SERIAL TRUE)
