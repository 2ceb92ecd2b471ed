#pragma once
// The Edit and Project commands that change the open project's slides: delete, delete with files,
// insert an index slide, add all thumbnails of a browser, clear inherited settings and transform to
// complex slides. Each records its undo step first where the command has one.

#include <string>
#include <vector>

#include "editor/project/EditStrip_VL.h"

// Delete Slide: records "Thumbnail -> Delete Slide" and removes the selected slides; files stay.
void DeleteSelectedSlides(TEditStrip& strip);

// Delete File: after the user agrees, removes the selected slides and moves their media files to the
// trash. A file that a remaining slide still shows stays, and the user is told which slides use it;
// a missing file is reported and the rest go on. No undo step: files in the trash are outside undo.
void DeleteSelectedSlidesAndFiles(TEditStrip& strip);

// Insert Index Slide: records "Project -> Insert Index Slide" and inserts a new index slide at the
// insertion index, selected alone.
void InsertIndexSlide(TEditStrip& strip);

// Add All Thumbnails: records "Project -> Add All Thumbnails" and appends one slide per file (the
// node-from-file rule, ShortCut on) in order; the added slides end up selected. A browser item gives
// the node file it came from when it has one, else its media file. Returns the first added index.
int AddAllThumbnails(TEditStrip& strip, const std::vector<std::string>& files);

// Clear Transition Settings for all image slides: every picture, complex, index and template slide
// follows the project's transition again. Records "Thumbnail -> ..." and tells "Done!" (silenceable).
void ClearTransitionSettings(TEditStrip& strip);
// Clear Auto Advance settings for all slides: the same for the time-out, its switch and the wait for
// narration.
void ClearAutoAdvanceSettings(TEditStrip& strip);

// Whether Transform to Complex Slide applies: every selected slide is a picture slide with ShortCut
// on or an index slide, and there is a current slide.
bool CanTransformToComplex(TEditStrip& strip);
// Transform to Complex Slide: records "Thumbnail -> Transform to Complex Slide"; each selected
// picture slide becomes the complex slide made from it, each index or template slide a complex slide
// with its content and signature, in place. The slide that was current is selected again.
void TransformToComplexSlides(TEditStrip& strip);
