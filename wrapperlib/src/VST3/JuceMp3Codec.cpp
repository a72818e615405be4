// JUCE's software MP3 decoder, compiled here only: the shared JUCE library is
// built without it, and nothing else of the system decodes MP3. The setting
// adds the MP3AudioFormat class and changes no other JUCE class.
#define JUCE_USE_MP3AUDIOFORMAT 1
#include <juce_audio_formats/juce_audio_formats.h>

#include <juce_audio_formats/codecs/juce_MP3AudioFormat.cpp>
