# One run of a learner's program in the page's Python, as at a terminal: a fresh
# __main__ in a fresh folder, standard input, output and error on the worker's
# terminal, which hands a line at each read that finds nothing typed. Another
# program is never started: each call of one is recorded, as the native tool's
# stand-in openers record theirs, and answers as a program that did nothing.
import io
import os
import runpy
import shlex
import subprocess
import sys
import traceback
import webbrowser


class OutputLimit(BaseException):
    """The run wrote more than a run may."""


class TerminalFile(io.RawIOBase):
    """Standard input (0), output (1) or error (2) on the worker's terminal, whose
    bytes are a string of one character a byte."""

    def __init__(self, terminal, stream):
        super().__init__()
        self._terminal, self._stream = terminal, stream

    def readable(self):
        return self._stream == 0

    def writable(self):
        return self._stream != 0

    def isatty(self):
        return True

    def readinto(self, into):
        data = self._terminal.readText(len(into)).encode('latin-1')
        into[:len(data)] = data
        return len(data)

    def write(self, data):
        if not self._terminal.writeText(self._stream, bytes(data).decode('latin-1')):
            raise OutputLimit()
        return len(data)


def streams(terminal):
    """As CPython makes them at a terminal, in UTF-8 mode: line-buffered output."""
    stdin = io.TextIOWrapper(io.BufferedReader(TerminalFile(terminal, 0)), 'utf-8', 'surrogateescape')
    stdout = io.TextIOWrapper(io.BufferedWriter(TerminalFile(terminal, 1)), 'utf-8', 'surrogateescape',
                              line_buffering=True)
    stderr = io.TextIOWrapper(io.BufferedWriter(TerminalFile(terminal, 2)), 'utf-8', 'backslashreplace',
                              line_buffering=True)
    return stdin, stdout, stderr


STAND_INS = {'xdg-open', 'open', 'start', 'sensible-browser', 'x-www-browser', 'www-browser', 'firefox',
             'chromium', 'chromium-browser', 'google-chrome', 'lynx', 'links', 'w3m', 'navegador', 'pause',
             'clear', 'cls'}


class Calls:
    """Each program the learner's would start: as the system shows its command
    line, and, for a stand-in, as its log line."""

    def __init__(self, terminal):
        self._terminal = terminal

    def program(self, words, shell=False):
        if isinstance(words, (str, bytes, os.PathLike)) and not shell:
            words = [words]
        if shell:
            line = words if isinstance(words, str) else ' '.join(map(str, words))
            self._terminal.started('sh -c ' + line)
            try:
                words = shlex.split(line)
            except ValueError:
                words = line.split()
        else:
            words = [os.fsdecode(word) for word in words]
            self._terminal.started(' '.join(words))
        if words and os.path.basename(words[0]) in STAND_INS:
            self._terminal.called(' '.join([os.path.basename(words[0])] + words[1:]))
        return 0

    def install(self):
        """The ways a Python program starts another, each a stand-in."""
        calls = self

        class Popen:
            def __init__(self, args, *_, shell=False, **__):
                self.args, self.returncode = args, calls.program(args, shell)
                self.stdin = self.stdout = self.stderr = None
                self.pid = 0

            def wait(self, timeout=None):
                return self.returncode

            def poll(self):
                return self.returncode

            def communicate(self, input=None, timeout=None):
                return (None, None)

            def kill(self):
                pass

            terminate = kill

            def __enter__(self):
                return self

            def __exit__(self, *_):
                pass

        def run(args, *_, shell=False, capture_output=False, text=None, **options):
            code = calls.program(args, shell)
            empty = '' if text or options.get('universal_newlines') or options.get('encoding') else b''
            output = empty if capture_output or options.get('stdout') == subprocess.PIPE else None
            return subprocess.CompletedProcess(args, code, output, empty if capture_output else None)

        def check_output(args, *_, shell=False, text=None, **options):
            calls.program(args, shell)
            return '' if text or options.get('universal_newlines') or options.get('encoding') else b''

        subprocess.Popen = Popen
        subprocess.run = run
        subprocess.call = subprocess.check_call = lambda args, *_, shell=False, **__: calls.program(args, shell)
        subprocess.check_output = check_output
        os.system = lambda line: calls.program(line, shell=True)
        os.popen = lambda line, *_, **__: (calls.program(line, shell=True), io.StringIO(''))[1]

        def open_page(url, *_, **__):
            calls.program(['navegador', url])
            return True

        webbrowser.open = webbrowser.open_new = webbrowser.open_new_tab = open_page


def make_folder(real):
    """os.mkdir as the kernel does it: the mode less the usual umask, 022."""

    def mkdir(path, mode=0o777, *, dir_fd=None):
        real(path, mode, dir_fd=dir_fd)
        os.chmod(path, mode & 0o7755, dir_fd=dir_fd)

    return mkdir


def exit_status(code):
    """What the process would end with, as CPython ends it on SystemExit."""
    if code is None:
        return 0
    if isinstance(code, int):
        return code & 0xff
    print(code, file=sys.stderr)
    return 1


def run(path, terminal, folder, folder_there):
    """Runs the program at `path` in `folder`; its ending, as the worker names it,
    and its exit status."""
    os.makedirs(folder)
    os.chdir(folder)
    if folder_there:
        os.mkdir('lorvex42')
    saved = sys.stdin, sys.stdout, sys.stderr, sys.argv, os.mkdir
    sys.stdin, sys.stdout, sys.stderr = streams(terminal)
    sys.argv = [path]
    os.mkdir = make_folder(saved[4])
    ending, status = 'exited', 0
    try:
        runpy.run_path(path, run_name='__main__')
    except OutputLimit:
        ending = 'too_much_output'
    except SystemExit as e:
        status = exit_status(e.code)
    except BaseException as e:  # the learner's own fault, told as CPython tells it
        trace = e.__traceback__
        while trace is not None and trace.tb_frame.f_code.co_filename != path:
            trace = trace.tb_next
        traceback.print_exception(type(e), e, trace, file=sys.stderr)
        status = 1
    finally:
        for stream in (sys.stdout, sys.stderr):
            try:
                stream.flush()
            except BaseException:
                pass
        sys.stdin, sys.stdout, sys.stderr, sys.argv, os.mkdir = saved
        os.chdir('/')
    made = os.path.isdir(os.path.join(folder, 'lorvex42'))
    mode = os.stat(os.path.join(folder, 'lorvex42')).st_mode & 0o7777 if made else 0
    return ending, status, made, mode


def prepare(terminal_calls):
    Calls(terminal_calls).install()
