// The page side of the bridge between a page of the resources folder and its script object in the suite.
//
//   kvelka.call(method, params)  a promise of the answer object; "ns.method" reaches a handler's method. It fails
//                                with an Error for a method that does not exist or when the page has no bridge.
//                                A method that answers nothing leaves the promise pending.
//   kvelka.result(answer)        the answer's "result", parsed when it holds JSON text.
//   kvelka.on(name, handler)     calls handler(data, name) for each event `name`; gives a function that stops it.
//   kvelka.element(tag, props, ...children)  a new element; texts become text, never markup.
//   kvelka.setText(node, text)   shows text as text.
//   kvelka.setSkin(skin)         "dark", "light" or "auto" (the system's choice, the default) for style.css.
//   kvelka.ready                 a promise, settled once the bridge is connected or known to be missing.
//
// Pages keep to the policy that the suite gives them: scripts come from files (no inline script or on…
// attributes), and nothing is fetched from outside the resources folder.
(function () {
    'use strict';

    const pending = new Map();
    const listeners = new Map();
    // Answers meant for an earlier document of the same view carry another prefix and are ignored.
    const documentToken = Array.from(crypto.getRandomValues(new Uint32Array(2)), n => n.toString(36)).join('');
    let nextCall = 0;
    let pageObject = null;

    function settle(callId, answerText, errorText) {
        const call = pending.get(callId);
        if (!call)
            return;
        pending.delete(callId);
        if (errorText !== null) {
            call.reject(new Error(errorText));
            return;
        }
        try {
            call.resolve(JSON.parse(answerText));
        } catch (error) {
            call.reject(error);
        }
    }

    function parseData(text) {
        try {
            return JSON.parse(text);
        } catch (error) {
            return text;
        }
    }

    function dispatch(name, text) {
        const handlers = listeners.get(name);
        if (!handlers)
            return;
        const data = parseData(text);
        for (const handler of Array.from(handlers)) {
            try {
                handler(data, name);
            } catch (error) {
                console.error('A handler of "' + name + '" failed: ' + error);
            }
        }
    }

    const ready = new Promise((resolve, reject) => {
        if (typeof qt === 'undefined' || !qt.webChannelTransport || typeof QWebChannel === 'undefined') {
            reject(new Error('This page has no bridge to the suite.'));
            return;
        }
        new QWebChannel(qt.webChannelTransport, channel => {
            const names = Object.keys(channel.objects);
            if (names.length === 0) {
                reject(new Error('This page has no script object.'));
                return;
            }
            pageObject = channel.objects[names[0]];
            pageObject.answered.connect((callId, text) => settle(callId, text, null));
            pageObject.failed.connect((callId, message) => settle(callId, null, message));
            pageObject.eventRaised.connect(dispatch);
            resolve();
        });
    });
    // A page without the bridge learns of it through `ready` or `call`, not as an unhandled rejection.
    ready.catch(() => {});

    function call(method, params) {
        return ready.then(() => new Promise((resolve, reject) => {
            const callId = documentToken + ':' + (++nextCall);
            pending.set(callId, {resolve, reject});
            pageObject.call(String(method), params === undefined ? null : params, callId);
        }));
    }

    function result(answer) {
        const value = answer ? answer.result : undefined;
        if (typeof value !== 'string')
            return value;
        try {
            return JSON.parse(value);
        } catch (error) {
            return value;
        }
    }

    function on(name, handler) {
        if (!listeners.has(name))
            listeners.set(name, new Set());
        listeners.get(name).add(handler);
        return () => listeners.get(name).delete(handler);
    }

    function setText(node, text) {
        node.textContent = text === undefined || text === null ? '' : String(text);
        return node;
    }

    // props: className, text, title, attrs {name: value}, dataset {key: value}, on {event: handler}.
    function element(tag, props, ...children) {
        const node = document.createElement(tag);
        const options = props || {};
        if (options.className)
            node.className = options.className;
        if (options.title !== undefined)
            node.title = String(options.title);
        for (const [name, value] of Object.entries(options.attrs || {}))
            node.setAttribute(name, String(value));
        for (const [key, value] of Object.entries(options.dataset || {}))
            node.dataset[key] = String(value);
        for (const [event, handler] of Object.entries(options.on || {}))
            node.addEventListener(event, handler);
        if (options.text !== undefined)
            setText(node, options.text);
        for (const child of children) {
            if (child === undefined || child === null || child === false)
                continue;
            node.append(child instanceof Node ? child : document.createTextNode(String(child)));
        }
        return node;
    }

    // The skin that the page chose, or 'auto' to follow the system.
    let skin = 'auto';
    const systemDark = window.matchMedia('(prefers-color-scheme: dark)');

    function applySkin() {
        const dark = skin === 'dark' || (skin === 'auto' && systemDark.matches);
        document.documentElement.classList.toggle('skin-dark', dark);
    }

    function setSkin(chosen) {
        skin = chosen === 'dark' || chosen === 'light' ? chosen : 'auto';
        applySkin();
    }

    systemDark.addEventListener('change', applySkin);
    applySkin();

    window.kvelka = Object.freeze({ready, call, result, on, element, setText, setSkin});
})();
