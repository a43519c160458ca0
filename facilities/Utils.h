#pragma once
// Utils: the stateless toolbox every window calls. It keeps no state besides the file system and
// the user defaults and never calls a window back. Its functions are grouped by concern, one
// header each; this header gathers them: the image toolbox of imaging/ and the file and desktop
// facilities beside this header.

#include "UtilsNames.h"
#include "UtilsWorkFolder.h"
#include "UtilsImageInfo.h"
#include "UtilsFolders.h"
#include "UtilsWorkFiles.h"
#include "UtilsFileNames.h"
#include "UtilsPanels.h"
#include "UtilsPreferences.h"
#include "UtilsReports.h"
#include "UtilsSharing.h"
#include "UtilsImageLists.h"
#include "UtilsPromisedFiles.h"
#include "UtilsRendering.h"
#include "UtilsOwnFormat.h"
#include "UtilsPngRewrite.h"
#include "UtilsResolution.h"
#include "UtilsViewOutput.h"
#include "UtilsPicturesDestination.h"
#include "UtilsStrings.h"
#include "UtilsTextFiles.h"
#include "UtilsSizes.h"
#include "UtilsMoving.h"
#include "UtilsArchives.h"
#include "UtilsMoveDestinations.h"
#include "UtilsDesktop.h"
#include "UtilsWindows.h"
#include "UtilsSharingFiles.h"
#include "UtilsFlags.h"
