#!/usr/bin/python3
"""Gives SDL2's browser audio output an AudioWorklet: sdl-audio.py SDL_SOURCE_TREE

SDL 2.26 plays through a ScriptProcessorNode, which browsers have deprecated (and say so in the
console). With this change the page's own loop mixes (a timer keeps about 90 ms queued) and posts
each mixed buffer to a small worklet that plays them in order, silence when none is waiting. It
needs no shared memory. Where the page has no AudioWorklet (an insecure origin), the old node
stays. Running it twice changes nothing."""
import sys

MARK = "/* jadeloom: AudioWorklet output */"

FEED_OLD = """    MAIN_THREAD_EM_ASM({
        var SDL2 = Module['SDL2'];
        var numChannels = SDL2.audio.currentOutputBuffer['numberOfChannels'];"""
FEED_NEW = """    MAIN_THREAD_EM_ASM({
        var SDL2 = Module['SDL2'];
        if (SDL2.audio.worklet) {
            var chans = SDL2.audio.channels;
            var frames = $1;
            var planes = [];
            for (var c = 0; c < chans; ++c) {
                var plane = new Float32Array(frames);
                for (var j = 0; j < frames; ++j) plane[j] = HEAPF32[($0 >> 2) + j * chans + c];
                planes.push(plane);
            }
            SDL2.audio.worklet.port.postMessage(planes, planes.map(function(p) { return p.buffer; }));
            SDL2.audio.posted += frames;
            return;
        }
        var numChannels = SDL2.audio.currentOutputBuffer['numberOfChannels'];"""

CLOSE_OLD = """            if (SDL2.audio.scriptProcessorNode != undefined) {"""
CLOSE_NEW = """            if (SDL2.audio.pump !== undefined) {
                clearInterval(SDL2.audio.pump);
                SDL2.audio.pump = undefined;
            }
            if (SDL2.audio.worklet) {
                SDL2.audio.worklet.disconnect();
                SDL2.audio.worklet = undefined;
            }
            if (SDL2.audio.scriptProcessorNode != undefined) {"""

OPEN_OLD = """        /* setup a ScriptProcessorNode */
        MAIN_THREAD_EM_ASM({
            var SDL2 = Module['SDL2'];
            SDL2.audio.scriptProcessorNode"""
OPEN_NEW = MARK + """
        MAIN_THREAD_EM_ASM({
            var SDL2 = Module['SDL2'];
            var audio = SDL2.audio;
            var context = SDL2.audioContext;
            if (context.audioWorklet && typeof AudioWorkletNode !== 'undefined') {
                var code = "class JadeloomOutput extends AudioWorkletProcessor {" +
                    "constructor() { super(); this.queue = []; this.at = 0; this.played = 0;" +
                    "  this.port.onmessage = (e) => this.queue.push(e.data); }" +
                    "process(inputs, outputs) { const out = outputs[0], n = out[0].length; let w = 0;" +
                    "  while (w < n && this.queue.length) { const b = this.queue[0], len = b[0].length;" +
                    "    const k = Math.min(n - w, len - this.at);" +
                    "    for (let c = 0; c < out.length; ++c)" +
                    "      out[c].set(b[Math.min(c, b.length - 1)].subarray(this.at, this.at + k), w);" +
                    "    w += k; this.at += k; if (this.at >= len) { this.queue.shift(); this.at = 0; } }" +
                    "  for (let c = 0; c < out.length; ++c) out[c].fill(0, w);" +
                    "  this.played += w; if (this.played >= 1024) { this.port.postMessage(this.played); this.played = 0; }" +
                    "  return true; } }" +
                    "registerProcessor('jadeloom-output', JadeloomOutput);";
                var url = URL.createObjectURL(new Blob([code], { type: 'text/javascript' }));
                audio.channels = $0;
                audio.posted = 0;
                audio.played = 0;
                context.audioWorklet.addModule(url).then(function() {
                    URL.revokeObjectURL(url);
                    if (SDL2.audio !== audio) return;
                    var node = new AudioWorkletNode(context, 'jadeloom-output',
                        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [$0] });
                    node.port.onmessage = function(e) { audio.played += e.data; };
                    node.connect(context.destination);
                    audio.worklet = node;
                    var ahead = Math.max(2 * $1, Math.ceil(context.sampleRate * 0.09));
                    audio.pump = setInterval(function() {
                        if (SDL2.audio !== audio || context.state !== 'running') return;
                        // A stall (the page was in the background) leaves nothing owed.
                        if (audio.played > audio.posted) audio.played = audio.posted;
                        for (var i = 0; i < 16 && audio.posted - audio.played < ahead; ++i)
                            dynCall('vi', $2, [$3]);
                    }, 10);
                });
                return;
            }
            SDL2.audio.scriptProcessorNode"""


def main():
    path = sys.argv[1] + "/src/audio/emscripten/SDL_emscriptenaudio.c"
    with open(path, encoding="utf-8") as f:
        text = f.read()
    if MARK in text:
        return
    for old, new in ((FEED_OLD, FEED_NEW), (CLOSE_OLD, CLOSE_NEW), (OPEN_OLD, OPEN_NEW)):
        if text.count(old) != 1:
            sys.exit("sdl-audio.py: " + path + " is not the SDL 2.26 source this change is for")
        text = text.replace(old, new)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
