#pragma once
// Script mode: drives the real screens from a file of steps, as a player
// would, one step per line (blank lines and lines starting with # skipped):
//
//   wait PATH [SECONDS]     until a visible widget matches PATH (default 10 s)
//   tap PATH                tap the centre of the widget
//   type PATH TEXT          empty the text field, then type the rest of the line into it
//   key NAME                press a key (Return, Escape, Tab, ...)
//   frames N                let N frames pass
//   seconds S               let S seconds of frames pass
//   expect-text PATH TEXT   the widget's text equals the rest of the line
//   wait-text PATH SECONDS TEXT  until the widget's text equals the rest of the line
//   screenshot FILE         save the last frame as a PNG picture
//   quit                    stop with exit status 0
//
// Other areas add steps of their own (ScriptRunner::AddVerb); the war map's
// are listed in src/war_view/WarScriptSteps.h.
//
// PATH is a name path from the running scene (engine/node_path.h): "**/" in
// front searches the whole tree ("**/Button_0", "**/Panel_b/Text_tips"), and
// [i] takes row i of a list ("**/ListView_room[0]"). Time is counted in
// frames of the normal interval (1/30 s), so a script runs the same with a
// window and offscreen. A step that fails stops the program with status 1
// and a line on standard error naming the line, the step and why. After the
// last step the program goes on running.

#include <functional>
#include <string>
#include <vector>

class ScriptRunner {
public:
    struct Step {
        int line = 0;
        std::string text;           // the line as written
        std::string verb;           // wait, tap, ...
        std::string path;           // the widget, or the file of a screenshot
        std::string rest;           // the text of type / expect-text
        std::vector<std::string> words; // the words after the verb of an added step
        int frames = 0;             // frames to wait, or the limit of a wait
    };

    // A step another area adds. Both get the words after the verb. `check`
    // runs when the script is read and gives why the words make no step
    // (empty: they do). `run` is called once a frame, with the frames spent
    // on the step so far, until it is done or fails.
    struct Outcome {
        bool done = true;
        std::string failure; // not empty: the step failed, and why
    };
    struct Verb {
        std::function<std::string(const std::vector<std::string>& words)> check;
        std::function<Outcome(const std::vector<std::string>& words, int waitedFrames)> run;
    };
    // Adds or replaces the step `name`; scripts read afterwards may use it.
    static void AddVerb(const std::string& name, Verb verb);

    // Reads and checks a whole script; false with `error` naming the line.
    bool Load(const std::string& file, std::string& error);
    bool Parse(const std::string& file, const std::string& text, std::string& error);

    // Once per frame, after the frame's update: runs the steps that are due.
    void RunFrame();

    bool Done() const { return done_; }
    bool Failed() const { return failed_; }
    // The exit status the script asks for: 0 after quit, 1 after a failure.
    int ExitCode() const { return failed_ ? 1 : 0; }
    const std::vector<Step>& Steps() const { return steps_; }

private:
    // Runs the current step; true when it is finished and the next may run.
    bool RunStep(Step& step);
    void Fail(const Step& step, const std::string& why);

    std::string file_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int waited_ = 0; // frames spent on the current step
    bool done_ = false;
    bool failed_ = false;
};
