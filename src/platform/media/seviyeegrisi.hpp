#pragma once

namespace dorvale {

// The one curve of the program's level sliders (the music level, the preview's, a player's
// volume and so the bells' own stream): a level 0..100 as the ear hears it becomes the gain
// put on the samples (0..1). Equal steps of the slider sound like equal steps of loudness, as
// on the desktop's own volume controls: the lower half of the slider is not all near silence,
// nor the upper half all near full. Levels outside 0..100 are taken as the nearest end.
float seviyeEgrisi(int seviye);

} // namespace dorvale
