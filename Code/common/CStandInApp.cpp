/*
 * Supplies a newly allocated CStandInScreen as the application's screen.
 */
#include "common/CStandInApp.h"

#include "common/CStandInScreen.h"

CScreen* CStandInApp::MakeScreen() { return new CStandInScreen; }
