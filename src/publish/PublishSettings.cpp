/*
 * Fills a default TPublishSettings for a preview into `folder`, changing only purpose, destination
 * and picture encoding.
 */
#include "publish/PublishSettings.h"

TPublishSettings PreviewPublishSettings(const std::string& folder) {
  TPublishSettings settings;
  settings.Purpose = 4;
  settings.DestFolder = folder;
  settings.Format = 0;
  settings.ColourDepth = 2;
  settings.ColourReduction = 3;
  settings.JpegQuality = 70;
  return settings;
}
