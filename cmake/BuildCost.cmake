# Included after project() by scripts/build-cost (CMAKE_PROJECT_INCLUDE): every compile runs
# through compile-cpu-time, which logs its CPU-seconds. Works for older trees too.
set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE "${LV_COST_LAUNCHER}")
