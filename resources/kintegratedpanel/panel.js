// The integrated panel: the open tabs of every window and the documents and windows closed recently. It asks the
// add-on's script object "crossTerminalPanel" for the list, follows its change event, and opens, closes and
// reopens what the user picks.
(function () {
    'use strict';

    const k = window.kvelka;
    const CHANGE_EVENT = 'event.workarea.changedlistener';
    const WINDOW_ENTRY = 1;
    const FIXED_AREA = 'fixedArea';

    const lists = {
        open: document.getElementById('open'),
        closed: document.getElementById('closed'),
    };
    const expanded = new Map(); // residual id of an unfolded window -> its documents, once read
    let current = {open: [], close: []};

    // A method of the add-on's object: the page's one argument goes as the method's one argument.
    async function panel(method, argument) {
        const answer = await k.call('crossTerminalPanel', {method, args: argument === undefined ? [] : [argument]});
        if (!answer || answer.status !== 0)
            throw new Error((answer && answer.error) || method + ' did not succeed');
        return typeof answer.result === 'string' && answer.result ? JSON.parse(answer.result) : null;
    }

    function showError(error) {
        const node = document.getElementById('error');
        k.setText(node, error ? String(error.message || error) : '');
        node.hidden = !error;
    }

    function run(promise) {
        return promise.then(() => showError(null), showError);
    }

    // Icons: the page's own picture when it gave one, else a tile with the document's kind.
    const KINDS = {
        writer: ['pageQor', 'doc', 'docx', 'wps', 'txt', 'rtf', 'md'],
        sheet: ['pageVek', 'xls', 'xlsx', 'et', 'csv'],
        slides: ['pageDax', 'ppt', 'pptx', 'dps'],
        pdf: ['pagePdf', 'pdf'],
        ofd: ['pageOfd', 'ofd'],
        web: ['pageBrowser', 'html', 'htm'],
    };

    function kindOf(tag) {
        const suffix = String(tag.suffix || '').toLowerCase();
        for (const [kind, names] of Object.entries(KINDS)) {
            if (names.includes(suffix) || names.includes(tag.type))
                return kind;
        }
        return '';
    }

    function svg(paths) {
        const ns = 'http://www.w3.org/2000/svg';
        const node = document.createElementNS(ns, 'svg');
        node.setAttribute('viewBox', '0 0 16 16');
        node.setAttribute('aria-hidden', 'true');
        for (const d of paths) {
            const path = document.createElementNS(ns, 'path');
            path.setAttribute('d', d);
            node.append(path);
        }
        return node;
    }

    function icon(tag) {
        if (tag.itemType === WINDOW_ENTRY)
            return k.element('span', {className: 'file-icon window'}, svg(['M2.5 3.5h11v9h-11z', 'M2.5 6h11']));
        if (tag.extraTabIcon) {
            const image = k.element('img', {attrs: {alt: '', src: 'data:image/png;base64,' + tag.extraTabIcon}});
            return k.element('span', {className: 'file-icon'}, image);
        }
        const suffix = String(tag.suffix || '').replace(/^workarea_.*/, '');
        return k.element('span', {className: 'file-icon ' + kindOf(tag), text: suffix.slice(0, 4) || '·'});
    }

    function timeText(ms) {
        if (!ms)
            return '';
        const then = new Date(ms);
        const minutes = Math.round((Date.now() - ms) / 60000);
        if (minutes < 1)
            return 'just now';
        if (minutes < 60)
            return minutes + ' min ago';
        if (then.toDateString() === new Date().toDateString())
            return then.toLocaleTimeString([], {hour: '2-digit', minute: '2-digit'});
        return then.toLocaleDateString([], {month: 'short', day: 'numeric'});
    }

    function openSubtitle(tag) {
        if (tag.workAreaId === FIXED_AREA)
            return 'Locked';
        return tag.status === 'current' ? 'This window' : tag.status === 'other' ? 'Another window' : 'Hidden';
    }

    function button(text, label, action) {
        return k.element('button', {
            className: 'ghost',
            text,
            title: label,
            attrs: {'aria-label': label, tabindex: '-1'},
            on: {click: event => { event.stopPropagation(); action(); }},
        });
    }

    function row(tag, {subtitle, onOpen, onClose, child, expandable}) {
        const key = (child ? 'child:' : '') + tag.workAreaId + '/' + tag.tagId;
        const text = k.element('span', {className: 'text'},
            k.element('div', {className: 'title', text: tag.name || 'Window'}),
            k.element('div', {className: 'subtitle', text: subtitle}));
        const item = k.element('li', {
            className: 'item' + (child ? ' child' : ''),
            title: tag.name || '',
            attrs: {tabindex: '-1', role: 'listitem'},
            dataset: {key},
        });
        if (expandable) {
            item.setAttribute('aria-expanded', String(expanded.has(tag.tagId)));
            item.append(k.element('button', {
                className: 'chevron',
                text: '›',
                title: 'Show its tabs',
                attrs: {'aria-label': 'Show its tabs', tabindex: '-1'},
                on: {click: event => { event.stopPropagation(); toggle(tag); }},
            }));
        }
        item.append(icon(tag), text);
        if (tag.lock)
            item.append(k.element('span', {className: 'lock', text: '🔒', attrs: {'aria-label': 'locked'}}));
        if (tag.isActive && tag.status === 'current')
            item.append(k.element('span', {className: 'dot', attrs: {'aria-label': 'current tab'}}));
        const actions = k.element('span', {className: 'actions'});
        if (onClose)
            actions.append(button('✕', 'Close tab', onClose));
        else
            actions.append(button('Reopen', expandable ? 'Reopen the window with its tabs' : 'Reopen', onOpen));
        item.append(actions);
        item.addEventListener('click', onOpen);
        item._open = onOpen;
        item._close = onClose;
        item._toggle = expandable ? () => toggle(tag) : null;
        return item;
    }

    function tabArgument(tag, residual) {
        return {workAreaId: tag.workAreaId, tagId: tag.tagId, isResidual: residual};
    }

    async function openAndHide(method, argument) {
        await panel(method, argument);
        k.call('closePanel').catch(() => {});
    }

    function openTag(tag) {
        return run(openAndHide('openTab', tabArgument(tag, false)));
    }

    function reopenTag(tag) {
        return run(openAndHide('openTab', tabArgument(tag, true)));
    }

    function reopenWindow(tag) {
        expanded.delete(tag.tagId);
        return run(openAndHide('openFiles', {residualId: tag.tagId}));
    }

    function closeTag(tag) {
        return run(panel('closeTab', tabArgument(tag, false)));
    }

    async function toggle(tag) {
        if (expanded.has(tag.tagId)) {
            expanded.delete(tag.tagId);
        } else {
            const list = await panel('getResidualWindowTabList', {residualId: tag.tagId});
            expanded.set(tag.tagId, (list && list.close) || []);
        }
        render(current);
    }

    function fill(list, rows, empty) {
        const focused = document.activeElement && document.activeElement.closest('.item');
        const focusKey = focused ? focused.dataset.key : null;
        list.replaceChildren(...rows);
        document.getElementById(empty).hidden = rows.length > 0;
        if (focusKey) {
            const again = list.querySelector('[data-key="' + CSS.escape(focusKey) + '"]');
            if (again)
                again.focus();
        }
    }

    function render(data) {
        current = {open: (data && data.open) || [], close: (data && data.close) || []};
        const openRows = current.open.map(tag => row(tag, {
            subtitle: openSubtitle(tag),
            onOpen: () => openTag(tag),
            onClose: () => closeTag(tag),
        }));
        const closedRows = [];
        for (const tag of current.close) {
            const isWindow = tag.itemType === WINDOW_ENTRY;
            closedRows.push(row(tag, {
                subtitle: (isWindow ? 'Window · ' + tag.itemCount + (tag.itemCount === 1 ? ' tab · ' : ' tabs · ') : '')
                          + timeText(tag.lastAccessTime),
                onOpen: () => (isWindow ? reopenWindow(tag) : reopenTag(tag)),
                expandable: isWindow,
            }));
            for (const child of (isWindow && expanded.get(tag.tagId)) || []) {
                closedRows.push(row(child, {
                    subtitle: child.isOpen ? 'Open' : 'Closed with the window',
                    onOpen: () => reopenTag(child),
                    child: true,
                }));
            }
        }
        fill(lists.open, openRows, 'open-empty');
        fill(lists.closed, closedRows, 'closed-empty');
        k.setText(document.getElementById('open-count'), current.open.length);
        k.setText(document.getElementById('closed-count'), current.close.length);

        const tip = data && data.residualConfigTipInfo;
        const limits = document.getElementById('limits');
        limits.hidden = !(tip && tip.visible);
        if (tip)
            k.setText(limits, 'Only the ' + tip.maxVisibilityNum + ' most recently closed, of the last '
                              + tip.maxDayRange + ' days, are listed.');
        document.getElementById('app').setAttribute('aria-busy', 'false');
        if (!document.activeElement || document.activeElement === document.body)
            focusRow(0);
    }

    function rows() {
        return Array.from(document.querySelectorAll('.item'));
    }

    function focusRow(index) {
        const all = rows();
        if (all.length === 0)
            return;
        all[Math.max(0, Math.min(index, all.length - 1))].focus();
    }

    document.addEventListener('keydown', event => {
        const all = rows();
        const item = document.activeElement && document.activeElement.closest('.item');
        const index = item ? all.indexOf(item) : -1;
        switch (event.key) {
        case 'ArrowDown':
            focusRow(index + 1);
            break;
        case 'ArrowUp':
            focusRow(index <= 0 ? 0 : index - 1);
            break;
        case 'Home':
            focusRow(0);
            break;
        case 'End':
            focusRow(all.length - 1);
            break;
        case 'Enter':
        case ' ':
            if (item && item._open)
                item._open();
            break;
        case 'Delete':
        case 'Backspace':
            if (item && item._close)
                item._close();
            break;
        case 'ArrowRight':
        case 'ArrowLeft':
            if (item && item._toggle && (item.getAttribute('aria-expanded') === 'true') === (event.key === 'ArrowLeft'))
                item._toggle();
            break;
        case 'Escape':
            k.call('closePanel').catch(() => {});
            break;
        default:
            return;
        }
        event.preventDefault();
    });

    function reportVisible(shown) {
        return panel('updatePanelVisibleState', {bCrossTerminalPanelShow: shown});
    }

    k.on(CHANGE_EVENT, data => render(typeof data === 'string' ? JSON.parse(data) : data));
    k.on('panel.visibility', data => {
        if (!data.shown)
            return run(reportVisible(false));
        return run(panel('getCurrentTabList').then(render).then(() => reportVisible(true)));
    });

    // The order the add-on expects: the list first, then the listener, then the visibility.
    run(k.ready
            .then(() => panel('getCurrentTabList'))
            .then(render)
            .then(() => panel('addChangeListener', CHANGE_EVENT))
            .then(() => reportVisible(document.visibilityState !== 'hidden')));
})();
