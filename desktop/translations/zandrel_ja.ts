<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>Zandrel</name>
    <message>
        <source>The value is too large.</source>
        <translation>桁あふれです</translation>
        <extra-message>Overflow</extra-message>
    </message>
    <message>
        <source>The percent result is too large.</source>
        <translation>桁あふれです.</translation>
        <extra-message>PercentOverflow</extra-message>
    </message>
    <message>
        <source>Cannot divide by zero.</source>
        <translation>ゼロによる割り算が実行されました</translation>
        <extra-message>DivisionByZero</extra-message>
    </message>
    <message>
        <source>Quit Zandrel?</source>
        <translation>終了します．よろしいですか?</translation>
        <extra-message>QuitQuestion</extra-message>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>コピー(&amp;C)</translation>
    </message>
    <message>
        <source>Cop&amp;y as</source>
        <translation>形式を選んでコピー(&amp;Y)</translation>
    </message>
    <message>
        <source>&amp;Duration (H:MM:SS.hh)</source>
        <translation>時:分:秒 (H:MM:SS.hh)(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Seconds</source>
        <translation>秒(&amp;S)</translation>
    </message>
    <message>
        <source>Decimal &amp;hours</source>
        <translation>時間 (10進数)(&amp;H)</translation>
    </message>
    <message>
        <source>Decimal &amp;minutes</source>
        <translation>分 (10進数)(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>貼り付け(&amp;P)</translation>
    </message>
    <message>
        <source>Copy &amp;History</source>
        <translation>履歴をコピー(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Save History as CSV…</source>
        <translation>履歴をCSVで保存(&amp;S)…</translation>
    </message>
    <message>
        <source>Al&amp;ways on top</source>
        <translation>常に手前に表示(&amp;W)</translation>
    </message>
    <message>
        <source>Type with the main &amp;keyboard</source>
        <translation>メインキーボードで入力(&amp;K)</translation>
    </message>
    <message>
        <source>H&amp;istory</source>
        <translation>履歴(&amp;I)</translation>
    </message>
    <message>
        <source>Cl&amp;ock</source>
        <translation>時計(&amp;O)</translation>
    </message>
    <message>
        <source>A&amp;bout</source>
        <translation>バージョン情報(&amp;B)</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>終了(&amp;Q)</translation>
    </message>
    <message>
        <source>Copy &amp;line</source>
        <translation>行をコピー(&amp;L)</translation>
    </message>
    <message>
        <source>Save History as CSV</source>
        <translation>履歴をCSVで保存</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV ファイル (*.csv)</translation>
    </message>
    <message>
        <source>All files (*)</source>
        <translation>すべてのファイル (*)</translation>
    </message>
    <message>
        <source>Cannot save the history: the folder may not be written.</source>
        <translation>履歴を保存できません。このフォルダーには書き込めません。</translation>
        <extra-message>HistoryFolderRefuses</extra-message>
    </message>
    <message>
        <source>Cannot save the history: the disk is full.</source>
        <translation>履歴を保存できません。ディスクがいっぱいです。</translation>
        <extra-message>HistoryDiskFull</extra-message>
    </message>
    <message>
        <source>Cannot save the history: that name is not a file.</source>
        <translation>履歴を保存できません。その名前はファイルではありません。</translation>
        <extra-message>HistoryNotAFile</extra-message>
    </message>
    <message>
        <source>Cannot save the history: the file could not be written.</source>
        <translation>履歴を保存できません。ファイルに書き込めませんでした。</translation>
        <extra-message>HistoryNotWritten</extra-message>
    </message>
    <message>
        <source>History shown, 1 line</source>
        <translation>履歴を表示しました、1 行</translation>
    </message>
    <message>
        <source>History shown, %1 lines</source>
        <translation>履歴を表示しました、%1 行</translation>
    </message>
    <message>
        <source>History hidden</source>
        <translation>履歴を隠しました</translation>
    </message>
    <message>
        <source>History is hidden; L shows it</source>
        <translation>履歴は隠れています。L で表示します</translation>
    </message>
    <message>
        <source>Copied %1</source>
        <translation>%1 をコピーしました</translation>
    </message>
    <message>
        <source>Copied line, %1</source>
        <translation>行をコピーしました、%1</translation>
    </message>
    <message>
        <source>Copied History, 1 line</source>
        <translation>履歴をコピーしました、1 行</translation>
    </message>
    <message>
        <source>Copied History, %1 lines</source>
        <translation>履歴をコピーしました、%1 行</translation>
    </message>
    <message>
        <source>%1, on</source>
        <translation>%1、オン</translation>
    </message>
    <message>
        <source>%1, off</source>
        <translation>%1、オフ</translation>
    </message>
    <message>
        <source>submenu</source>
        <translation>サブメニュー</translation>
    </message>
    <message>
        <source>not checked</source>
        <translation>チェックなし</translation>
    </message>
    <message>
        <source>Menu</source>
        <translation>メニュー</translation>
    </message>
    <message>
        <source>no more digits</source>
        <translation>これ以上の桁は入りません</translation>
    </message>
    <message>
        <source>press H, M or S</source>
        <translation>H、M または S を押してください</translation>
    </message>
    <message>
        <source>not available in H:M:S</source>
        <translation>H:M:S では使えません</translation>
    </message>
    <message>
        <source>not available now</source>
        <translation>今は使えません</translation>
    </message>
    <message>
        <source>Display</source>
        <translation>表示</translation>
    </message>
    <message>
        <source>%1 hour</source>
        <translation>%1 時間</translation>
    </message>
    <message>
        <source>%1 hours</source>
        <translation>%1 時間</translation>
    </message>
    <message>
        <source>%1 minute</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <source>%1 minutes</source>
        <translation>%1 分</translation>
    </message>
    <message>
        <source>%1 second</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>%1 seconds</source>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>minus %1</source>
        <translation>マイナス %1</translation>
    </message>
    <message>
        <source>%1 times 10 to the power of %2</source>
        <translation>%1 掛ける 10 の %2 乗</translation>
    </message>
    <message>
        <source>too large</source>
        <translation>桁あふれ</translation>
    </message>
    <message>
        <source>Clock %1</source>
        <translation>時計 %1</translation>
    </message>
    <message>
        <source>%1, press H, M or S</source>
        <translation>%1、H、M または S を押してください</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>separator</source>
        <translation>区切り線</translation>
    </message>
    <message>
        <source>blank</source>
        <translation>空白</translation>
    </message>
    <message>
        <source>plus</source>
        <translation>足す</translation>
    </message>
    <message>
        <source>minus</source>
        <translation>引く</translation>
    </message>
    <message>
        <source>times</source>
        <translation>掛ける</translation>
    </message>
    <message>
        <source>divided by</source>
        <translation>割る</translation>
    </message>
    <message>
        <source>equals</source>
        <translation>イコール</translation>
    </message>
    <message>
        <source>percent</source>
        <translation>パーセント</translation>
    </message>
    <message>
        <source>square root</source>
        <translation>平方根</translation>
    </message>
    <message>
        <source>wrapped to a day</source>
        <translation>1 日に折り返し</translation>
    </message>
    <message>
        <source>Automatic entry</source>
        <translation>自動入力</translation>
    </message>
    <message>
        <source>Seconds mode</source>
        <translation>秒モード</translation>
    </message>
    <message>
        <source>Unit entry</source>
        <translation>単位入力</translation>
    </message>
    <message>
        <source>History</source>
        <translation>履歴</translation>
    </message>
    <message>
        <source>The kept history could not be read. It was set aside, with .unreadable added to its name, and the history starts empty.</source>
        <translation>保存した履歴を読み込めませんでした。ファイルは名前に .unreadable を付けて残し、履歴は空で始めます。</translation>
        <extra-message>KeptHistoryNotRead</extra-message>
    </message>
    <message>
        <source>Cannot keep the history: its file could not be written.</source>
        <translation>履歴を保存できません。履歴のファイルに書き込めませんでした。</translation>
        <extra-message>KeptHistoryNotStored</extra-message>
    </message>
    <message>
        <source>Clea&amp;r History</source>
        <translation>履歴を消去(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Time of day (HH:MM:SS)</source>
        <translation>時刻 (HH:MM:SS)(&amp;T)</translation>
    </message>
    <message>
        <source>D&amp;ays and time (1d 03:46:40.00)</source>
        <translation>日数と時刻 (1d 03:46:40.00)(&amp;A)</translation>
    </message>
    <message>
        <source>&amp;Now</source>
        <translation>現在時刻(&amp;N)</translation>
    </message>
    <message>
        <source>Wrap &amp;to a day</source>
        <translation>1日以内に折り返す(&amp;T)</translation>
    </message>
    <message>
        <source>K&amp;eep History</source>
        <translation>履歴を残す(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Delete line</source>
        <translation>行を削除(&amp;D)</translation>
    </message>
    <message>
        <source>, Shift+F10 or the Menu key opens the menu</source>
        <translation>、Shift+F10 またはメニューキーでメニューを開きます</translation>
    </message>
    <message>
        <source>History List</source>
        <translation>履歴一覧</translation>
    </message>
    <message>
        <source>nothing to take back</source>
        <translation>取り消す入力がありません</translation>
    </message>
    <message>
        <source>Add</source>
        <translation>足し算</translation>
    </message>
    <message>
        <source>Subtract</source>
        <translation>引き算</translation>
    </message>
    <message>
        <source>Multiply</source>
        <translation>掛け算</translation>
    </message>
    <message>
        <source>Divide</source>
        <translation>割り算</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>イコール</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>小数点</translation>
    </message>
    <message>
        <source>Hours</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Minutes</source>
        <translation>分</translation>
    </message>
    <message>
        <source>Seconds</source>
        <translation>秒</translation>
    </message>
    <message>
        <source>Percent</source>
        <translation>パーセント</translation>
    </message>
    <message>
        <source>Square root</source>
        <translation>平方根</translation>
    </message>
    <message>
        <source>Switch to unit entry</source>
        <translation>単位入力に切り替え</translation>
    </message>
    <message>
        <source>Switch to automatic entry</source>
        <translation>自動入力に切り替え</translation>
    </message>
    <message>
        <source>Switch to seconds</source>
        <translation>秒に切り替え</translation>
    </message>
    <message>
        <source>Switch to hours, minutes and seconds</source>
        <translation>時・分・秒に切り替え</translation>
    </message>
    <message>
        <source>Clear entry</source>
        <translation>入力を消去</translation>
    </message>
    <message>
        <source>All clear</source>
        <translation>すべて消去</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>コピー</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>バックスペース</translation>
    </message>
    <message>
        <source>Now</source>
        <translation>現在時刻</translation>
    </message>
    <message>
        <source>Wrap to a day</source>
        <translation>1日以内に折り返す</translation>
    </message>
    <message>
        <source>Delete line</source>
        <translation>行を削除</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>履歴を消去</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>時計</translation>
    </message>
    <message>
        <source>About</source>
        <translation>バージョン情報</translation>
    </message>
    <message>
        <source>Off</source>
        <translation>オフ</translation>
    </message>
    <message>
        <source>Minimise</source>
        <translation>最小化</translation>
    </message>
    <message>
        <source>About %1, %2, %3</source>
        <translation>バージョン情報 %1、%2、%3</translation>
    </message>
    <message>
        <source>About closed</source>
        <translation>バージョン情報を閉じました</translation>
    </message>
    <message>
        <source>keypad 0</source>
        <translation>テンキー 0</translation>
    </message>
    <message>
        <source>keypad 1</source>
        <translation>テンキー 1</translation>
    </message>
    <message>
        <source>keypad 2</source>
        <translation>テンキー 2</translation>
    </message>
    <message>
        <source>keypad 3</source>
        <translation>テンキー 3</translation>
    </message>
    <message>
        <source>keypad 4</source>
        <translation>テンキー 4</translation>
    </message>
    <message>
        <source>keypad 5</source>
        <translation>テンキー 5</translation>
    </message>
    <message>
        <source>keypad 6</source>
        <translation>テンキー 6</translation>
    </message>
    <message>
        <source>keypad 7</source>
        <translation>テンキー 7</translation>
    </message>
    <message>
        <source>keypad 8</source>
        <translation>テンキー 8</translation>
    </message>
    <message>
        <source>keypad 9</source>
        <translation>テンキー 9</translation>
    </message>
    <message>
        <source>keypad plus</source>
        <translation>テンキー プラス</translation>
    </message>
    <message>
        <source>keypad minus</source>
        <translation>テンキー マイナス</translation>
    </message>
    <message>
        <source>keypad asterisk</source>
        <translation>テンキー アスタリスク</translation>
    </message>
    <message>
        <source>keypad slash</source>
        <translation>テンキー スラッシュ</translation>
    </message>
    <message>
        <source>Enter</source>
        <translation>エンター</translation>
    </message>
    <message>
        <source>keypad point</source>
        <translation>テンキー ピリオド</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>スペース</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>デリート</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>ホーム</translation>
    </message>
    <message>
        <source>Control V</source>
        <translation>コントロール V</translation>
    </message>
</context>
</TS>
