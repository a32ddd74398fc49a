#pragma once
// The merge keys of the workspace's steps; the steps themselves are the
// document's (desktop/undo_step.h).
#include "desktop/undo_step.h"
