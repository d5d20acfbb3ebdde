#pragma once

class VectorLayer;

// A picture object just placed gets its picture's proportions: within the box the user
// dragged, or its own size (limited to the page) when the user only clicked.
void FitNewPicture(VectorLayer *layer, int object);
