"""X clients of the tests' own, through Xlib: a connection with a window,
the events of selections and properties, and a counter of the bells rung
on the display; xclip as an owner that answers."""
import ctypes
import subprocess
import threading
import time

from xsession import check, wait_for

PROPERTY_NOTIFY, SELECTION_CLEAR, SELECTION_REQUEST, SELECTION_NOTIFY, CLIENT_MESSAGE = 28, 29, 30, 31, 33
PROPERTY_DELETE = 1
PROPERTY_CHANGE_MASK = 1 << 22
STRUCTURE_NOTIFY_MASK = 1 << 17
DESTROY_NOTIFY = 17
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
XA_ATOM, XA_INTEGER, XA_STRING = 4, 19, 31
XKB_BELL_NOTIFY = 8


class SelectionRequestEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("owner", ctypes.c_ulong), ("requestor", ctypes.c_ulong),
                ("selection", ctypes.c_ulong), ("target", ctypes.c_ulong), ("property", ctypes.c_ulong),
                ("time", ctypes.c_ulong)]


class SelectionEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("requestor", ctypes.c_ulong), ("selection", ctypes.c_ulong),
                ("target", ctypes.c_ulong), ("property", ctypes.c_ulong), ("time", ctypes.c_ulong)]


class XkbAnyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("time", ctypes.c_ulong), ("xkb_type", ctypes.c_int)]


class PropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("atom", ctypes.c_ulong),
                ("time", ctypes.c_ulong), ("state", ctypes.c_int)]


class ClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("l", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("request", SelectionRequestEvent), ("selection", SelectionEvent),
                ("property", PropertyEvent), ("message", ClientMessageEvent), ("xkb", XkbAnyEvent),
                ("pad", ctypes.c_long * 24)]


def xlib():
    x11 = ctypes.CDLL("libX11.so.6")
    ulong, ptr, cint = ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int
    signatures = {
        "XOpenDisplay": (ptr, [ctypes.c_char_p]),
        "XCloseDisplay": (cint, [ptr]),
        "XDefaultRootWindow": (ulong, [ptr]),
        "XCreateSimpleWindow": (ulong, [ptr, ulong, cint, cint, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint,
                                        ulong, ulong]),
        "XInternAtom": (ulong, [ptr, ctypes.c_char_p, cint]),
        "XSetSelectionOwner": (cint, [ptr, ulong, ulong, ulong]),
        "XGetSelectionOwner": (ulong, [ptr, ulong]),
        "XConvertSelection": (cint, [ptr, ulong, ulong, ulong, ulong, ulong]),
        "XChangeProperty": (cint, [ptr, ulong, ulong, ulong, cint, cint, ptr, cint]),
        "XGetWindowProperty": (cint, [ptr, ulong, ulong, ctypes.c_long, ctypes.c_long, cint, ulong,
                                      ctypes.POINTER(ulong), ctypes.POINTER(cint), ctypes.POINTER(ulong),
                                      ctypes.POINTER(ulong), ctypes.POINTER(ctypes.c_void_p)]),
        "XFree": (cint, [ptr]),
        "XSendEvent": (cint, [ptr, ulong, cint, ctypes.c_long, ptr]),
        "XSelectInput": (cint, [ptr, ulong, ctypes.c_long]),
        "XPending": (cint, [ptr]),
        "XNextEvent": (cint, [ptr, ptr]),
        "XSync": (cint, [ptr, cint]),
        "XFlush": (cint, [ptr]),
        "XkbQueryExtension": (cint, [ptr, ctypes.POINTER(cint), ctypes.POINTER(cint), ctypes.POINTER(cint),
                                     ctypes.POINTER(cint), ctypes.POINTER(cint)]),
        "XkbSelectEvents": (cint, [ptr, ctypes.c_uint, ulong, ulong]),
        "XDeleteProperty": (cint, [ptr, ulong, ulong]),
        "XSetErrorHandler": (ptr, [ptr]),
    }
    for name, (restype, argtypes) in signatures.items():
        function = getattr(x11, name)
        function.restype, function.argtypes = restype, argtypes
    return x11


X11 = xlib()

# A requestor's window may be gone before an owner writes to it (the
# program gave the transfer up): Xlib's default handler would end the test.
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, error: 0)
X11.XSetErrorHandler(ctypes.cast(ERROR_HANDLER, ctypes.c_void_p))


class Client:
    """One connection to the display, with a window of its own."""

    def __init__(self, display):
        self.dpy = X11.XOpenDisplay(display.name.encode())
        check(self.dpy, "cannot open " + display.name)
        self.window = X11.XCreateSimpleWindow(self.dpy, X11.XDefaultRootWindow(self.dpy), 0, 0, 1, 1, 0, 0, 0)
        X11.XSelectInput(self.dpy, self.window, PROPERTY_CHANGE_MASK)

    def atom(self, name):
        return X11.XInternAtom(self.dpy, name.encode(), 0)

    def own(self, selection):
        X11.XSetSelectionOwner(self.dpy, self.atom(selection), self.window, 0)
        X11.XSync(self.dpy, 0)
        check(X11.XGetSelectionOwner(self.dpy, self.atom(selection)) == self.window, "cannot own " + selection)

    def events(self):
        """The events that have come so far."""
        X11.XSync(self.dpy, 0)
        out = []
        while X11.XPending(self.dpy):
            event = XEvent()
            X11.XNextEvent(self.dpy, ctypes.byref(event))
            out.append(event)
        return out

    def next_event(self, stop):
        while not stop.is_set():
            if X11.XPending(self.dpy):
                event = XEvent()
                X11.XNextEvent(self.dpy, ctypes.byref(event))
                return event
            time.sleep(0.005)
        return None

    def read_property(self, window, prop):
        kind, fmt, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
        data = ctypes.c_void_p()
        X11.XGetWindowProperty(self.dpy, window, prop, 0, 1 << 24, 1, 0, ctypes.byref(kind), ctypes.byref(fmt),
                               ctypes.byref(count), ctypes.byref(after), ctypes.byref(data))
        value = ctypes.string_at(data, count.value) if data.value and fmt.value == 8 else b""
        if data.value:
            X11.XFree(data)
        return value

    def notify(self, request, prop):
        event = XEvent()
        event.selection = SelectionEvent(SELECTION_NOTIFY, 0, 1, None, request.requestor, request.selection,
                                         request.target, prop, request.time)
        X11.XSendEvent(self.dpy, request.requestor, 0, 0, ctypes.byref(event))
        X11.XFlush(self.dpy)

    def close(self):
        X11.XCloseDisplay(self.dpy)


class Bells(Client):
    """Counts the bells rung on the display."""

    def __init__(self, display):
        super().__init__(display)
        opcode, event, error = ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
        major, minor = ctypes.c_int(1), ctypes.c_int(0)
        check(X11.XkbQueryExtension(self.dpy, ctypes.byref(opcode), ctypes.byref(event), ctypes.byref(error),
                                    ctypes.byref(major), ctypes.byref(minor)), "no XKB")
        self.event = event.value
        X11.XkbSelectEvents(self.dpy, 0x100, 1 << XKB_BELL_NOTIFY, 1 << XKB_BELL_NOTIFY)  # the core keyboard
        X11.XSync(self.dpy, 0)
        self.count = 0

    def rung(self):
        for event in self.events():
            if event.type == self.event and event.xkb.xkb_type == XKB_BELL_NOTIFY:
                self.count += 1
        return self.count


class HostileOwner(Client):
    """Owns the clipboard and answers every request for it, in a thread of
    its own, the way `answer` says:

      ("whole", type, format, data)   the data in one property of that type
      ("other selection", data)       UTF-8 text, but the answer names PRIMARY
      ("parts", type, part, count, pause[, announced])
                                      a transfer in parts (INCR): `count`
                                      parts of the bytes `part`, each once the
                                      one before has been taken and `pause`
                                      seconds have passed, then the empty
                                      part that ends it (None: parts without
                                      end); the size it announces is the
                                      whole (one part without end) unless
                                      `announced` says

    It counts the bytes of the parts it sent, and notes a transfer in parts
    that the program dropped (its window went) before the end."""

    def __init__(self, display, answer):
        super().__init__(display)
        self.answer = answer
        self.sent = 0
        self.requests = 0
        self.dropped = threading.Event()  # a transfer in parts ended by the program's window going
        self.own("CLIPBOARD")
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        self.waiting = []  # requests that came during a transfer in parts
        while not self.stop.is_set():
            if self.waiting:
                self.reply(self.waiting.pop(0))
                continue
            event = self.next_event(self.stop)
            if event is not None and event.type == SELECTION_REQUEST:
                self.requests += 1
                self.reply(SelectionRequestEvent.from_buffer_copy(event.request))

    def reply(self, r):
        kind = self.answer[0]
        if kind == "whole":
            _, type_name, fmt, data = self.answer
            self.write(r.requestor, r.property, self.atom(type_name), fmt, data)
            self.notify(r, r.property)
        elif kind == "other selection":
            self.write(r.requestor, r.property, self.atom("UTF8_STRING"), 8, self.answer[1])
            r.selection = self.atom("PRIMARY")
            self.notify(r, r.property)
        else:
            self.in_parts(r)

    def write(self, window, prop, kind, fmt, data):
        if fmt == 8:
            count = len(data)
            buffer = ctypes.create_string_buffer(data, count) if count else None
        else:
            count = len(data)
            buffer = (ctypes.c_long * count)(*data)
        X11.XChangeProperty(self.dpy, window, prop, kind, fmt, 0, buffer, count)
        X11.XFlush(self.dpy)

    def in_parts(self, r):
        _, type_name, part, count, pause = self.answer[:5]
        announced = self.answer[5] if len(self.answer) > 5 else len(part) * (count if count is not None else 1)
        X11.XSelectInput(self.dpy, r.requestor, PROPERTY_CHANGE_MASK | STRUCTURE_NOTIFY_MASK)
        self.write(r.requestor, r.property, self.atom("INCR"), 32, [min(announced, (1 << 31) - 1)])
        self.notify(r, r.property)
        kind = self.atom(type_name)
        sent = 0
        while not self.stop.is_set():
            if not self.wait_for_deletion(r.requestor, r.property):
                return
            if count is not None and sent == count:
                self.write(r.requestor, r.property, kind, 8, b"")
                return
            if pause:
                time.sleep(pause)
            self.write(r.requestor, r.property, kind, 8, part)
            self.sent += len(part)
            sent += 1

    def wait_for_deletion(self, window, prop):
        """Whether the program took the property; False once its window has
        gone (the transfer given up) or the owner is stopped."""
        while not self.stop.is_set():
            event = self.next_event(self.stop)
            if event is None:
                return False
            if event.type == PROPERTY_NOTIFY and event.property.window == window and event.property.atom == prop:
                if event.property.state == PROPERTY_DELETE:
                    return True
            elif event.type == SELECTION_REQUEST:
                self.requests += 1
                self.waiting.append(SelectionRequestEvent.from_buffer_copy(event.request))
            elif event.type == DESTROY_NOTIFY and event.pad[5] == window:  # the requestor's window gone
                self.dropped.set()
                return False
        return False

    def close(self):
        self.stop.set()
        self.thread.join()
        super().close()


class Pinger(Client):
    """Sends _NET_WM_PING to a window every `every` seconds from a thread of
    its own and keeps the longest time a ping waited for its answer."""

    def __init__(self, display, window, every=0.02):
        super().__init__(display)
        self.target = window
        self.every = every
        root = X11.XDefaultRootWindow(self.dpy)
        self.root = root
        # Answers go to the root window; Qt sends them for StructureNotify.
        X11.XSelectInput(self.dpy, root, SUBSTRUCTURE_NOTIFY_MASK | STRUCTURE_NOTIFY_MASK)
        self.protocols, self.ping = self.atom("WM_PROTOCOLS"), self.atom("_NET_WM_PING")
        self.out = {}
        self.longest = 0.0
        self.stop = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        serial = 1
        next_ping = time.monotonic()
        while not self.stop.is_set():
            now = time.monotonic()
            if now >= next_ping:
                event = XEvent()
                event.message = ClientMessageEvent(CLIENT_MESSAGE, 0, 1, None, self.target, self.protocols, 32,
                                                   (ctypes.c_long * 5)(self.ping, serial, self.target, 0, 0))
                X11.XSendEvent(self.dpy, self.target, 0, 0, ctypes.byref(event))
                X11.XFlush(self.dpy)
                self.out[serial] = now
                serial += 1
                next_ping = now + self.every
            while X11.XPending(self.dpy):
                event = XEvent()
                X11.XNextEvent(self.dpy, ctypes.byref(event))
                if (event.type == CLIENT_MESSAGE and event.message.window == self.root
                        and event.message.l[0] == self.ping and event.message.l[1] in self.out):
                    sent = self.out.pop(event.message.l[1])
                    self.longest = max(self.longest, time.monotonic() - sent)
            time.sleep(0.002)

    def longest_wait(self):
        """The longest wait so far, the pings still unanswered included."""
        now = time.monotonic()
        return max([self.longest] + [now - sent for sent in list(self.out.values())])

    def close(self):
        self.stop.set()
        self.thread.join()
        super().close()


def clipboard_text(display):
    result = subprocess.run(["xclip", "-o", "-selection", "clipboard"], env=display.env, capture_output=True,
                            timeout=30)
    return result.stdout.decode() if result.returncode == 0 else None


def offer_with_xclip(display, text):
    """xclip owns the clipboard with `text` until another owner takes it."""
    subprocess.run(["xclip", "-i", "-selection", "clipboard"], env=display.env, input=text.encode(), check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
    check(wait_for(lambda: clipboard_text(display) == text), "xclip does not offer the text")
