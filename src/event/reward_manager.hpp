#pragma once
// The login-reward manager lives with the login boards.
#include "event/login/reward_manager.hpp"
