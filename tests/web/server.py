# The web checks' server (server.sh starts it): Python's static file server on
# 127.0.0.1 and a port the system picks, serving FOLDER. Beneath /abort/NAME/,
# /missing/NAME/ and /truncated/NAME/ it serves the same files, except that a file
# called NAME is answered by a reset connection (a network that fails), a 404, or
# its first half (a download cut short): the page's relative addresses then meet
# the failure wherever they fetch NAME.
#   python3 server.py FOLDER
import functools
import http.server
import posixpath
import socket
import struct
import sys
import urllib.parse


class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        parts = self.path.split('/', 3)
        if len(parts) == 4 and parts[1] in ('abort', 'missing', 'truncated'):
            how, name, rest = parts[1:]
            self.path = '/' + rest
            if posixpath.basename(urllib.parse.urlsplit(rest).path) == name:
                return self.fail(how)
        super().do_GET()

    def fail(self, how):
        if how == 'missing':
            return self.send_error(404)
        if how == 'truncated':
            with open(self.translate_path(self.path), 'rb') as file:
                body = file.read()
            body = body[:len(body) // 2]
            self.send_response(200)
            self.send_header('Content-Type', self.guess_type(self.path))
            self.send_header('Content-Length', str(len(body)))
            self.end_headers()
            return self.wfile.write(body)
        self.log_message('"%s" reset', self.requestline)
        # No response at all: a linger of 0 makes the close a reset.
        self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack('ii', 1, 0))
        self.close_connection = True
        self.connection.close()


server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=sys.argv[1]))
print(f'serving on port {server.server_address[1]} of 127.0.0.1', flush=True)
server.serve_forever()
