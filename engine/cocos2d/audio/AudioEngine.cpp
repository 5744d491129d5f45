/*
 * Plays cached sound files and queued 16-bit streams through SDL_mixer, with one MixerState shared
 * by the engine's methods and the mixer's callbacks. play2d opens the mixer on first use, loads or
 * reuses a chunk and starts it on a free channel under a new id. When a channel runs out, the
 * mixer callback puts that id on a finished list and schedules deliverFinished, which restarts a
 * looping sound or removes the instance and calls its finish callback. Streams use no channel:
 * they are added to the output after mixing. end closes the device, and a later play opens it
 * again.
 */
#include "cocos2d/audio/AudioEngine.h"
#include "cocos2d/audio/AudioEnginePlaying.h"
#include "cocos2d/audio/AudioStreamPause.h"

#include "cocos2d/base/Director.h"
#include "cocos2d/base/Log.h"
#include "cocos2d/base/Scheduler.h"
#include "cocos2d/io/FileUtils.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <pthread.h>

NS_CC_BEGIN
namespace experimental {

const int AudioEngine::INVALID_AUDIO_ID = -1;
const float AudioEngine::TIME_UNKNOWN = -1.0f;

namespace {

constexpr int kChannelCount = 32;

// One playing or paused sound. The chunk belongs to the shared cache, so it may be freed only
// after the instances using it are stopped, as uncache and uncacheAll do.
struct Instance {
  std::string filePath;
  Mix_Chunk* chunk = nullptr;
  int channel = -1;
  bool loop = false;
  bool paused = false;
  float volume = 1.0f;
  // Milliseconds of SDL_GetTicks64. resume moves startTicks forward by the time spent paused, and
  // pausedTicks counts only while paused is set.
  Uint64 startTicks = 0;
  Uint64 pausedTicks = 0;
  std::string profileName;
  std::function<void(int, const std::string&)> onFinish;
};

// Main-thread state, except channelIds and finished which the mixer thread also touches under mutex.
// Never call into SDL_mixer while holding mutex: the mixer holds its own lock when it calls back.
struct MixerState {
  bool initialized = false;
  // Ids start at 1 because 0 in channelIds marks a channel without a sound.
  int nextId = 1;
  int maxInstances = kChannelCount;
  int sampleRate = 0;
  int outputChannels = 0;
  int bytesPerSample = 0;
  SDL_AudioDeviceID device = 0;
  bool forkedChild = false;
  std::map<int, Instance> instances;
  std::unordered_map<std::string, Mix_Chunk*> chunks;
  std::unordered_set<std::string> reportedFailures;
  std::set<std::string> notFound;
  AudioProfile defaultProfile;
  std::map<std::string, AudioProfile> profiles;
  std::map<std::string, Uint64> lastStartByProfile;

  std::mutex mutex;
  // Indexed by channel: the id of the sound on it, or 0. An id moves from here to finished when
  // its channel ends, and waits there for deliverFinished.
  std::vector<int> channelIds;
  std::vector<int> finished;

  // Streams, read by the mixer thread's post-mix step under streamMutex.
  std::mutex streamMutex;
  bool streamsMixed = false;
  int nextStreamId = 1;
  std::map<int, std::deque<int16_t>> streams;
  // Paused streams keep what they hold and are not mixed.
  std::set<int> heldStreams;
};

MixerState& audio()
{
  static MixerState state;
  return state;
}

void deliverFinished();

// Runs on the mixer thread, or inside the caller's own Mix_HaltChannel. An id of 0 means the
// channel was given up on purpose, so nothing is reported. Clearing the id here makes one start
// count as finished at most once.
void onChannelFinished(int channel)
{
  MixerState& state = audio();
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    if (channel < 0 || channel >= int(state.channelIds.size()) || state.channelIds[channel] == 0) {
      return;
    }
    state.finished.push_back(state.channelIds[channel]);
    state.channelIds[channel] = 0;
  }
  // Scheduled after the mutex is released. The instances may be changed only on the main thread,
  // so the rest of the work is left to it.
  Director::getInstance()->getScheduler()->performFunctionInCocosThread(deliverFinished);
}

// Mixer thread: adds each stream's next samples to the mixed output, saturating.
void mixStreams(void*, Uint8* output, int length)
{
  MixerState& state = audio();
  std::lock_guard<std::mutex> lock(state.streamMutex);
  auto* out = reinterpret_cast<int16_t*>(output);
  const size_t samples = size_t(length) / sizeof(int16_t);
  for (auto& entry : state.streams) {
    if (state.heldStreams.count(entry.first)) {
      continue;
    }
    std::deque<int16_t>& queue = entry.second;
    // A queue shorter than the block leaves the remaining output as it was mixed, so a stream that
    // runs dry is silent until more is queued.
    const size_t count = std::min(samples, queue.size());
    for (size_t i = 0; i < count; ++i) {
      // The sum is made in int and then limited: 30000 + 10000 is stored as 32767 instead of
      // wrapping to a negative sample.
      out[i] = int16_t(std::clamp(int(out[i]) + int(queue[i]), -32768, 32767));
    }
    queue.erase(queue.begin(), queue.begin() + std::ptrdiff_t(count));
  }
}

void setChannelId(int channel, int id)
{
  MixerState& state = audio();
  std::lock_guard<std::mutex> lock(state.mutex);
  state.channelIds[channel] = id;
}

int freeChannel()
{
  MixerState& state = audio();
  std::vector<int> candidates;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    for (int channel = 0; channel < int(state.channelIds.size()); ++channel) {
      if (state.channelIds[channel] == 0) {
        candidates.push_back(channel);
      }
    }
  }
  // SDL_mixer is asked only once the mutex is released. A channel still busy is passed over:
  // reusing it would make the mixer report its old sound as finished under the newly registered
  // id.
  for (int channel : candidates) {
    if (!Mix_Playing(channel)) {
      return channel;
    }
  }
  return -1;
}

// Starts the instance's chunk on a free channel; the id is registered first so an early finish is seen.
bool startChannel(int id, Instance& instance)
{
  const int channel = freeChannel();
  if (channel < 0) {
    log("AudioEngine: no free channel for '%s'", instance.filePath.c_str());
    return false;
  }
  setChannelId(channel, id);
  Mix_Volume(channel, int(std::lround(instance.volume * MIX_MAX_VOLUME)));
  // A loop count of -1 repeats without end, 0 plays the chunk once.
  if (Mix_PlayChannel(channel, instance.chunk, instance.loop ? -1 : 0) < 0) {
    log("AudioEngine: cannot play '%s': %s", instance.filePath.c_str(), Mix_GetError());
    // Gives the channel back; a leftover id would keep freeChannel from offering it again.
    setChannelId(channel, 0);
    return false;
  }
  instance.channel = channel;
  instance.paused = false;
  instance.startTicks = SDL_GetTicks64();
  return true;
}

// Forgets the channel before halting it, so the halt does not count as a natural finish.
void haltChannel(Instance& instance)
{
  if (instance.channel < 0) {
    return;
  }
  setChannelId(instance.channel, 0);
  // The mixer calls onChannelFinished before this returns, on this same thread, so the mutex must
  // not be held here.
  Mix_HaltChannel(instance.channel);
  instance.channel = -1;
}

void deliverFinished()
{
  MixerState& state = audio();
  std::vector<int> ids;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    // Taking the whole list under the lock leaves the mixer thread free to add new finishes while
    // the callbacks below run.
    ids.swap(state.finished);
  }
  for (int id : ids) {
    auto found = state.instances.find(id);
    // The sound may have been stopped after it ended, even by the callback of an earlier id in
    // this batch.
    if (found == state.instances.end()) {
      continue;
    }
    // The channel is already free for other sounds, so the instance must let go of it. If a
    // looping sound cannot be restarted, it ends below like any other.
    found->second.channel = -1;
    // Looping was switched on after a single-shot start: play it again.
    if (found->second.loop && startChannel(id, found->second)) {
      continue;
    }
    // The instance leaves the map before its callback runs, so the callback may start, stop or
    // uncache sounds. By then getState answers ERROR for this id.
    Instance instance = std::move(found->second);
    state.instances.erase(found);
    if (instance.onFinish) {
      instance.onFinish(id, instance.filePath);
    }
  }
}

void reportOnce(const std::string& filePath, const std::string& reason)
{
  // insert tells whether the name is new, so a sound requested over and over logs its failure
  // once, until end clears the set.
  if (audio().reportedFailures.insert(filePath).second) {
    log("AudioEngine: cannot load '%s': %s", filePath.c_str(), reason.c_str());
  }
}

// The file to play for a name: a missing ".mp3" falls back to the ".wav" of the same name.
std::string soundFileFor(const std::string& filePath)
{
  FileUtils* files = FileUtils::getInstance();
  const std::string mp3 = ".mp3";
  // With "hit.mp3" missing and "hit.wav" present, "hit.wav" is returned. If neither exists the
  // requested name comes back, and the caller reports that one.
  if (filePath.ends_with(mp3) && !files->isFileExist(filePath)) {
    const std::string wav = filePath.substr(0, filePath.size() - mp3.size()) + ".wav";
    if (files->isFileExist(wav)) {
      return wav;
    }
  }
  return filePath;
}

// A loaded chunk keeps the buffer its conversion to the device's format worked in, several
// times the samples it holds; the samples alone are kept.
void fitChunkBuffer(Mix_Chunk& chunk)
{
  // Only a buffer the chunk owns may be reallocated. This has to happen before the chunk is first
  // played, since the block can move; if the call fails, the old buffer stays valid and in use.
  if (!chunk.allocated || !chunk.abuf || chunk.alen == 0) {
    return;
  }
  if (auto* fitted = static_cast<Uint8*>(SDL_realloc(chunk.abuf, chunk.alen))) {
    chunk.abuf = fitted;
  }
}

Mix_Chunk* loadChunk(const std::string& filePath)
{
  MixerState& state = audio();
  FileUtils* files = FileUtils::getInstance();
  const std::string soundFile = soundFileFor(filePath);
  if (!files->isFileExist(soundFile)) {
    // Records the name as requested, not the ".wav" tried in its place. Files that exist but
    // cannot be decoded are logged without being listed here.
    state.notFound.insert(filePath);
    reportOnce(filePath, "file not found");
    return nullptr;
  }
  const std::string fullPath = files->fullPathForFilename(soundFile);
  // The key is the resolved path, so "hit.mp3" falling back to "hit.wav" shares one chunk with a
  // direct request for "hit.wav".
  if (auto cached = state.chunks.find(fullPath); cached != state.chunks.end()) {
    return cached->second;
  }
  Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
  if (!chunk) {
    reportOnce(filePath, Mix_GetError());
    return nullptr;
  }
  fitChunkBuffer(*chunk);
  state.chunks[fullPath] = chunk;
  return chunk;
}

Instance* findInstance(int audioID)
{
  auto found = audio().instances.find(audioID);
  return found == audio().instances.end() ? nullptr : &found->second;
}

float elapsedSeconds(const Instance& instance)
{
  const Uint64 now = instance.paused ? instance.pausedTicks : SDL_GetTicks64();
  return float(now - instance.startTicks) / 1000.0f;
}

float chunkDuration(const Mix_Chunk* chunk)
{
  const MixerState& state = audio();
  // At 44100 Hz, 2 channels and 2 bytes per sample this is 176400, so a chunk of 352800 bytes
  // lasts 2 seconds. Before the mixer is first opened the product is 0 and the duration is
  // unknown.
  const int bytesPerSecond = state.sampleRate * state.outputChannels * state.bytesPerSample;
  return bytesPerSecond > 0 ? float(chunk->alen) / float(bytesPerSecond) : AudioEngine::TIME_UNKNOWN;
}

bool profileAllows(const AudioProfile& profile)
{
  MixerState& state = audio();
  // Paused sounds count as live too. A maxInstances of 0 sets no limit.
  if (profile.maxInstances > 0) {
    const auto live = std::count_if(state.instances.begin(), state.instances.end(),
                                    [&](const auto& entry) { return entry.second.profileName == profile.name; });
    if (live >= long(profile.maxInstances)) {
      return false;
    }
  }
  if (profile.minDelay > 0) {
    auto last = state.lastStartByProfile.find(profile.name);
    // With a minDelay of 0.5, a start 200 ms after the last one is refused (0.2 < 0.5).
    if (last != state.lastStartByProfile.end() && (SDL_GetTicks64() - last->second) / 1000.0 < profile.minDelay) {
      return false;
    }
  }
  return true;
}

// A fork waits until the mixer thread is out of its callback, so the child gets the locks taken under
// the device lock (the engine's and the scheduler's) free.
void lockMixerForFork()
{
  if (audio().device != 0) {
    SDL_LockAudioDevice(audio().device);
  }
}

void unlockMixerAfterFork()
{
  if (audio().device != 0) {
    SDL_UnlockAudioDevice(audio().device);
  }
}

// The child has no mixer thread and cannot release the device lock (it belongs to the parent's
// thread id): it plays nothing and forgets the parent's sounds without calling the mixer.
void silenceForkedChild()
{
  MixerState& state = audio();
  state.instances.clear();
  // The chunks are dropped without Mix_FreeChunk, which would need the device lock the child
  // cannot release.
  state.chunks.clear();
  state.channelIds.clear();
  state.finished.clear();
  state.streams.clear();
  state.heldStreams.clear();
  // With no device, the fork handlers skip locking if this child forks again.
  state.device = 0;
  state.initialized = false;
  state.forkedChild = true;
}

// The device SDL_mixer opened: the only one this engine opens, found by its status.
SDL_AudioDeviceID openDevice()
{
  for (SDL_AudioDeviceID id = 1; id < 64; ++id) {
    // An id that is not open reports the stopped status. When no id matches, 0 is returned and the
    // fork handlers do nothing.
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) {
      return id;
    }
  }
  return 0;
}

// fn must not add or remove instances, because that could invalidate the entry the loop stands on.
// uncache collects ids first for this reason.
template <typename Fn>
void forEachInstance(Fn fn)
{
  for (auto& entry : audio().instances) {
    fn(entry.first, entry.second);
  }
}

}  // namespace

bool AudioEngine::lazyInit()
{
  MixerState& state = audio();
  if (state.initialized) {
    return true;
  }
  if (state.forkedChild) {
    return false;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    log("AudioEngine: SDL audio init failed: %s", SDL_GetError());
    return false;
  }
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    log("AudioEngine: cannot open the audio device: %s", Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Uint16 format = 0;
  // The device need not have opened exactly as requested, so durations and stream layout rely on
  // the values read back here.
  Mix_QuerySpec(&state.sampleRate, &format, &state.outputChannels);
  state.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  Mix_AllocateChannels(kChannelCount);
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    // The table gets its size before the callback is registered, as onChannelFinished ignores
    // channels outside it.
    state.channelIds.assign(kChannelCount, 0);
    state.finished.clear();
  }
  Mix_ChannelFinished(onChannelFinished);
  // Streams are mixed only in the 16-bit layout they are queued in.
  state.streamsMixed = format == AUDIO_S16SYS;
  if (state.streamsMixed) {
    Mix_SetPostMix(mixStreams, nullptr);
  }
  state.device = openDevice();
  // A static, so the handlers are registered once per process even if the engine is ended and
  // opened again. They stay registered after end and then do nothing, since device is 0.
  static const bool forkHandlers = pthread_atfork(lockMixerForFork, unlockMixerAfterFork, silenceForkedChild) == 0;
  if (!forkHandlers) {
    log("AudioEngine: cannot register the fork handlers");
  }
  state.initialized = true;
  return true;
}

void AudioEngine::end()
{
  MixerState& state = audio();
  if (!state.initialized) {
    return;
  }
  // Sounds are halted and chunks freed while the mixer is still open. Both callbacks are detached
  // next, before the state they use is cleared.
  stopAll();
  uncacheAll();
  Mix_ChannelFinished(nullptr);
  Mix_SetPostMix(nullptr, nullptr);
  {
    std::lock_guard<std::mutex> lock(state.streamMutex);
    state.streams.clear();
    state.heldStreams.clear();
  }
  // Cleared before closing, so that a fork does not try to lock a device that is gone.
  state.device = 0;
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    state.channelIds.clear();
    state.finished.clear();
  }
  state.reportedFailures.clear();
  state.notFound.clear();
  state.lastStartByProfile.clear();
  state.maxInstances = kChannelCount;
  // Sound ids start over, while nextStreamId runs on, so a stream id kept from before does not
  // name a newer stream.
  state.nextId = 1;
  state.initialized = false;
}

std::vector<std::string> AudioEngine::getFilesNotFound()
{
  const MixerState& state = audio();
  return {state.notFound.begin(), state.notFound.end()};
}

int AudioEngine::openStream()
{
  // Streams are refused when the device's format is not native 16-bit, because mixStreams is not
  // installed then.
  if (!lazyInit() || !audio().streamsMixed) {
    return INVALID_AUDIO_ID;
  }
  MixerState& state = audio();
  std::lock_guard<std::mutex> lock(state.streamMutex);
  const int id = state.nextStreamId++;
  // Indexing creates the empty queue; from here on mixStreams visits it.
  state.streams[id];
  return id;
}

void AudioEngine::queueStream(int streamID, const int16_t* samples, size_t frames)
{
  MixerState& state = audio();
  if (!state.initialized || !samples) {
    return;
  }
  std::lock_guard<std::mutex> lock(state.streamMutex);
  auto found = state.streams.find(streamID);
  if (found != state.streams.end()) {
    // Samples are interleaved in the device's channel count: 512 frames in stereo append 1024
    // values. They are copied, so the caller may reuse its buffer. An unknown stream id is
    // ignored.
    found->second.insert(found->second.end(), samples, samples + frames * size_t(state.outputChannels));
  }
}

size_t AudioEngine::getStreamBacklog(int streamID)
{
  MixerState& state = audio();
  if (!state.initialized || state.outputChannels <= 0) {
    return 0;
  }
  std::lock_guard<std::mutex> lock(state.streamMutex);
  auto found = state.streams.find(streamID);
  // Counted in frames, as in queueStream: 2048 queued values in stereo are 1024 frames.
  return found == state.streams.end() ? 0 : found->second.size() / size_t(state.outputChannels);
}

void pauseAudioStream(int streamID)
{
  MixerState& state = audio();
  std::lock_guard<std::mutex> lock(state.streamMutex);
  // Unknown ids are not held, so heldStreams names only streams that are open.
  if (state.streams.count(streamID)) {
    state.heldStreams.insert(streamID);
  }
}

void resumeAudioStream(int streamID)
{
  MixerState& state = audio();
  std::lock_guard<std::mutex> lock(state.streamMutex);
  state.heldStreams.erase(streamID);
}

std::vector<int> pausedAudioStreams()
{
  MixerState& state = audio();
  std::lock_guard<std::mutex> lock(state.streamMutex);
  return {state.heldStreams.begin(), state.heldStreams.end()};
}

void AudioEngine::closeStream(int streamID)
{
  MixerState& state = audio();
  std::lock_guard<std::mutex> lock(state.streamMutex);
  // Samples still queued are dropped unplayed.
  state.streams.erase(streamID);
  state.heldStreams.erase(streamID);
}

int AudioEngine::getOutputSampleRate()
{
  return audio().initialized ? audio().sampleRate : 0;
}

int AudioEngine::getOutputChannels()
{
  return audio().initialized ? audio().outputChannels : 0;
}

AudioProfile* AudioEngine::getDefaultProfile()
{
  return &audio().defaultProfile;
}

AudioProfile* AudioEngine::getProfile(int audioID)
{
  Instance* instance = findInstance(audioID);
  if (!instance) {
    return nullptr;
  }
  // A sound played without a named profile answers with the default one.
  return instance->profileName.empty() ? getDefaultProfile() : getProfile(instance->profileName);
}

AudioProfile* AudioEngine::getProfile(const std::string& profileName)
{
  auto found = audio().profiles.find(profileName);
  // The pointer leads into the map itself, whose entries do not move when others are added. A
  // later play2d with the same profile name overwrites what it points to.
  return found == audio().profiles.end() ? nullptr : &found->second;
}

int AudioEngine::play2d(const std::string& filePath, bool loop, float volume, const AudioProfile* profile)
{
  if (!lazyInit()) {
    return INVALID_AUDIO_ID;
  }
  Mix_Chunk* chunk = loadChunk(filePath);
  if (!chunk) {
    return INVALID_AUDIO_ID;
  }
  MixerState& state = audio();
  // The limit is checked after loading, so a sound refused here is still cached for the next try.
  // Paused sounds take up places as well.
  if (int(state.instances.size()) >= state.maxInstances) {
    log("AudioEngine: %d sounds already playing, '%s' skipped", state.maxInstances, filePath.c_str());
    return INVALID_AUDIO_ID;
  }
  // Limits apply to named profiles only. The profile is copied, so the caller's object need not
  // outlive the call.
  if (profile && !profile->name.empty()) {
    if (!profileAllows(*profile)) {
      return INVALID_AUDIO_ID;
    }
    state.profiles[profile->name] = *profile;
    state.lastStartByProfile[profile->name] = SDL_GetTicks64();
  }
  Instance instance;
  instance.filePath = filePath;
  instance.chunk = chunk;
  instance.loop = loop;
  instance.volume = std::clamp(volume, 0.0f, 1.0f);
  instance.profileName = profile ? profile->name : "";
  const int id = state.nextId++;
  if (!startChannel(id, instance)) {
    return INVALID_AUDIO_ID;
  }
  // The instance is stored after its channel has started. Should the sound end in between, its id
  // waits in finished until the main thread runs deliverFinished, which then finds the instance.
  state.instances.emplace(id, std::move(instance));
  return id;
}

void AudioEngine::setLoop(int audioID, bool loop)
{
  Instance* instance = findInstance(audioID);
  if (!instance || instance->loop == loop) {
    return;
  }
  // Switching looping on leaves the channel alone: deliverFinished starts the sound again when the
  // current pass ends.
  instance->loop = loop;
  // A looping channel cannot drop its loops: let it run out at the end of this pass.
  const float duration = chunkDuration(instance->chunk);
  if (!loop && instance->channel >= 0 && duration > 0) {
    // For a 2 second chunk 5.5 seconds in, the pass is at 1.5, so the channel expires in 500 ms.
    // The minimum of 1 matters because SDL_mixer takes 0 as no expiry. Expiring calls
    // onChannelFinished, so the sound ends as a natural finish.
    const float into = std::fmod(elapsedSeconds(*instance), duration);
    Mix_ExpireChannel(instance->channel, std::max(1, int(std::lround((duration - into) * 1000))));
  }
}

bool AudioEngine::isLoop(int audioID)
{
  Instance* instance = findInstance(audioID);
  return instance && instance->loop;
}

void AudioEngine::setVolume(int audioID, float volume)
{
  Instance* instance = findInstance(audioID);
  if (!instance) {
    return;
  }
  // The value is kept in the instance because startChannel applies it again on a restart. 0.5
  // becomes 64 of the mixer's 128 steps.
  instance->volume = std::clamp(volume, 0.0f, 1.0f);
  if (instance->channel >= 0) {
    Mix_Volume(instance->channel, int(std::lround(instance->volume * MIX_MAX_VOLUME)));
  }
}

float AudioEngine::getVolume(int audioID)
{
  Instance* instance = findInstance(audioID);
  return instance ? instance->volume : 0.0f;
}

void AudioEngine::pause(int audioID)
{
  Instance* instance = findInstance(audioID);
  if (!instance || instance->paused || instance->channel < 0) {
    return;
  }
  Mix_Pause(instance->channel);
  instance->paused = true;
  instance->pausedTicks = SDL_GetTicks64();
}

void AudioEngine::pauseAll()
{
  forEachInstance([](int id, Instance&) { pause(id); });
}

void AudioEngine::resume(int audioID)
{
  Instance* instance = findInstance(audioID);
  if (!instance || !instance->paused) {
    return;
  }
  // Started at 1000, paused at 3000 and resumed at 8000, the sound gets a start of 6000, so at
  // 9000 it has played 3 seconds.
  instance->startTicks += SDL_GetTicks64() - instance->pausedTicks;
  instance->paused = false;
  Mix_Resume(instance->channel);
}

void AudioEngine::resumeAll()
{
  forEachInstance([](int id, Instance&) { resume(id); });
}

void AudioEngine::stop(int audioID)
{
  auto found = audio().instances.find(audioID);
  if (found == audio().instances.end()) {
    return;
  }
  haltChannel(found->second);
  audio().instances.erase(found);
}

void AudioEngine::stopAll()
{
  // Channels are halted while the instances still exist, and the map is emptied after the loop.
  // Finish callbacks are not called for stopped sounds.
  forEachInstance([](int, Instance& instance) { haltChannel(instance); });
  audio().instances.clear();
}

bool AudioEngine::setCurrentTime(int audioID, float time)
{
  // SDL_mixer chunks cannot seek.
  CC_UNUSED_PARAM(audioID);
  CC_UNUSED_PARAM(time);
  return false;
}

float AudioEngine::getCurrentTime(int audioID)
{
  Instance* instance = findInstance(audioID);
  if (!instance) {
    return 0.0f;
  }
  const float duration = chunkDuration(instance->chunk);
  const float elapsed = elapsedSeconds(*instance);
  if (duration <= 0) {
    return elapsed;
  }
  // After 5 seconds a looping 2 second sound is at 1.0, while a single-shot one stays at 2.0 until
  // its finish is delivered.
  return instance->loop ? std::fmod(elapsed, duration) : std::min(elapsed, duration);
}

float AudioEngine::getDuration(int audioID)
{
  Instance* instance = findInstance(audioID);
  return instance ? chunkDuration(instance->chunk) : TIME_UNKNOWN;
}

AudioEngine::AudioState AudioEngine::getState(int audioID)
{
  Instance* instance = findInstance(audioID);
  // A sound that has finished or been stopped has no instance left, so its id gets the same answer
  // as one never issued.
  if (!instance) {
    return AudioState::ERROR;
  }
  return instance->paused ? AudioState::PAUSED : AudioState::PLAYING;
}

std::string audioFilePath(int audioID)
{
  Instance* instance = findInstance(audioID);
  return instance ? instance->filePath : std::string();
}

void AudioEngine::setFinishCallback(int audioID, const std::function<void(int, const std::string&)>& callback)
{
  if (Instance* instance = findInstance(audioID)) {
    instance->onFinish = callback;
  }
}

int AudioEngine::getMaxAudioInstance()
{
  return audio().maxInstances;
}

bool AudioEngine::setMaxAudioInstance(int maxInstances)
{
  // At most one instance per mixer channel.
  if (maxInstances <= 0 || maxInstances > kChannelCount) {
    return false;
  }
  // Lowering the limit stops nothing; play2d refuses new sounds until enough have ended. end sets
  // it back to the channel count.
  audio().maxInstances = maxInstances;
  return true;
}

void AudioEngine::preload(const std::string& filePath)
{
  if (lazyInit()) {
    loadChunk(filePath);
  }
}

void AudioEngine::uncache(const std::string& filePath)
{
  MixerState& state = audio();
  // Resolves the name the way loadChunk does, the ".wav" fallback included, so that it finds the
  // same cache key.
  const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(soundFileFor(filePath));
  auto cached = state.chunks.find(fullPath);
  if (cached == state.chunks.end()) {
    return;
  }
  std::vector<int> users;
  forEachInstance([&](int id, Instance& instance) {
    if (instance.chunk == cached->second) {
      users.push_back(id);
    }
  });
  // Each user is stopped before the chunk is freed, as its instance would otherwise keep a pointer
  // to released memory.
  for (int id : users) {
    stop(id);
  }
  Mix_FreeChunk(cached->second);
  state.chunks.erase(cached);
}

void AudioEngine::uncacheAll()
{
  stopAll();
  for (auto& entry : audio().chunks) {
    Mix_FreeChunk(entry.second);
  }
  audio().chunks.clear();
}

}  // namespace experimental
NS_CC_END
